#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/Registry.h"

namespace lanchou::startup {

// Finds the system information tool through the registry and starts it, or
// tells the user it is not available. The about box supplies the seams; the
// steps themselves touch no window.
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

    using FileTest = std::function<bool(const std::string& path)>;
    // Starts one program file with no arguments; false when it did not start.
    using Starter = std::function<bool(const std::string& program)>;
    using Notifier = std::function<void(const std::string& text)>;

    SysInfo(platform::Registry& registry, FileTest isOrdinaryFile, Starter start,
            Notifier showMessage);

    // Reads one value as text. False (with keyVal emptied) when the key cannot
    // be opened or the value cannot be read. Throws std::runtime_error when the
    // value's data are empty or a number cannot be read from them.
    bool GetKeyValue(platform::reg::RootKey keyRoot, const std::string& keyName,
                     const std::string& subKeyRef, std::string& keyVal) const;

    // Starts the tool, or shows kUnavailable through the notifier.
    void StartSysInfo() const;

private:
    platform::Registry& registry_;
    FileTest isOrdinaryFile_;
    Starter start_;
    Notifier showMessage_;
};

}  // namespace lanchou::startup
