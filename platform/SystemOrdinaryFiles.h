#pragma once

#include "platform/OrdinaryFiles.h"

namespace lanchou::platform {

// The file system's answer; one implementation file per OS.
class SystemOrdinaryFiles : public OrdinaryFiles {
public:
    bool exists(const std::string& path) const override;
};

}  // namespace lanchou::platform
