#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Registry.h"

namespace lanchou::startup {

// Finds the system information tool through the registry (Registry) and
// the file system (OrdinaryFiles); the about box starts it or tells the user
// it is not available.
class SysInfo {
public:
    // Where the tool is registered.
    static constexpr const char* kPathKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
    static constexpr const char* kPathValue = "PATH";
    static constexpr const char* kFolderKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
    static constexpr const char* kFolderValue = "MSINFO";
    static constexpr const char* kProgramFile = "\\MSINFO32.EXE";
    static constexpr const char* kUnavailable = "此时系统信息不可用";

    // The access asked for when opening a key; it includes write rights, so a
    // key the user may only read counts as missing.
    static constexpr std::uint32_t kOpenAccess = 0x2003F;
    static constexpr std::uint32_t kBufferSize = 1024;

    // Reads one value as text. False (with keyVal emptied) when the key cannot
    // be opened or the value cannot be read. Throws std::runtime_error when the
    // value's data are empty or a number cannot be read from them.
    bool GetKeyValue(platform::reg::RootKey keyRoot, const std::string& keyName,
                     const std::string& subKeyRef, std::string& keyVal) const;

    // The tool's program file as registered: one path, never a command line
    // its text could extend. Nothing when the tool is not to be found, and
    // the about box says kUnavailable.
    std::optional<std::string> programPath() const;
};

}  // namespace lanchou::startup
