#pragma once

#include "startup/NoticeNetwork.h"
#include "startup/WebEngineSetup.h"

namespace lanchou::startup {

// As the web engine's policy decided when the process was prepared.
class PolicyNoticeNetwork : public NoticeNetwork {
public:
    bool mayGoOnline() const override { return WebEngineSetup::mayGoOnline(); }
};

}  // namespace lanchou::startup
