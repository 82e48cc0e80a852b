/*
 * Thin wrappers over system calls for the program's own folder, effective user and environment.
 */
#include "platform/CurrentProcess.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace lanchou::platform {

std::string CurrentProcess::programFolder() {
    std::error_code error;
    // /proc/self/exe links to the running program; if it cannot be read, the folder comes back
    // empty.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return program.parent_path().string();
}

bool CurrentProcess::runsAsRoot() { return ::geteuid() == 0; }

// Overwrites an existing value.
void CurrentProcess::setEnvironmentVariable(const std::string& name, const std::string& value) {
    ::setenv(name.c_str(), value.c_str(), 1);
}

void CurrentProcess::unsetEnvironmentVariable(const std::string& name) { ::unsetenv(name.c_str()); }

}  // namespace lanchou::platform
