#pragma once

#include <string>

namespace lanchou::platform {

// Facts about the running program and changes to its environment.
class CurrentProcess {
public:
    // The folder the program's file is in; empty when the system does not say.
    static std::string programFolder();
    // Whether the program runs as root (its effective user), which some
    // libraries must be told about.
    static bool runsAsRoot();
    // Sets or removes an environment variable for this process and the
    // libraries that read it from now on.
    static void setEnvironmentVariable(const std::string& name, const std::string& value);
    static void unsetEnvironmentVariable(const std::string& name);
};

}  // namespace lanchou::platform
