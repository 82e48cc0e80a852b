#pragma once

#include <string>

namespace lanchou::platform {

// Whether an ordinary file exists at a path: folders, hidden files and
// system files do not count. Tests install their own with setInstance().
class OrdinaryFiles {
public:
    virtual ~OrdinaryFiles() = default;

    virtual bool exists(const std::string& path) const = 0;

    static OrdinaryFiles& instance();
    static void setInstance(OrdinaryFiles* files);  // nullptr: back to the system's
};

}  // namespace lanchou::platform
