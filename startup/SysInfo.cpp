#include "startup/SysInfo.h"

#include <exception>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/OrdinaryFiles.h"

namespace lanchou::startup {

namespace {

// Closes an opened key however GetKeyValue is left.
class OpenKey {
public:
    explicit OpenKey(platform::Registry& registry) : registry_(registry) {}
    ~OpenKey() {
        if (open_) registry_.closeKey(handle_);
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;

    platform::reg::Status open(platform::reg::RootKey root, const std::string& path,
                               std::uint32_t access) {
        const platform::reg::Status status = registry_.openKey(root, path, 0, access, handle_);
        open_ = status == platform::reg::kErrorSuccess;
        return status;
    }
    platform::reg::KeyHandle handle() const { return handle_; }

private:
    platform::Registry& registry_;
    platform::reg::KeyHandle handle_ = 0;
    bool open_ = false;
};

// "&h" followed by hexadecimal digits, as a plain decimal number. DWORDs are
// unsigned, so a set top bit gives a large number rather than a negative one.
std::string hexToDecimal(const std::string& digits) {
    if (digits.empty() || digits.size() > 16)
        throw std::runtime_error("not a hexadecimal number: &h" + digits);
    std::uint64_t value = 0;
    for (char c : digits) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            throw std::runtime_error("not a hexadecimal number: &h" + digits);
        value = value * 16 + static_cast<std::uint64_t>(d);
    }
    return std::to_string(value);
}

}  // namespace

bool SysInfo::GetKeyValue(platform::reg::RootKey keyRoot, const std::string& keyName,
                          const std::string& subKeyRef, std::string& keyVal) const {
    platform::Registry& registry = platform::Registry::instance();
    OpenKey key(registry);
    if (key.open(keyRoot, registry.toAnsi(keyName), kOpenAccess) != platform::reg::kErrorSuccess) {
        keyVal.clear();
        return false;
    }

    std::vector<unsigned char> buffer(kBufferSize, '\0');
    std::uint32_t size = kBufferSize;
    std::uint32_t type = platform::reg::kRegNone;
    const platform::reg::Status status =
        registry.queryValue(key.handle(), registry.toAnsi(subKeyRef), type, buffer.data(), size);
    // A value too long for the buffer fails here as "more data".
    if (status != platform::reg::kErrorSuccess || size > kBufferSize) {
        keyVal.clear();
        return false;
    }

    if (size == 0) throw std::runtime_error("registry value has no data: " + subKeyRef);
    std::string_view data(reinterpret_cast<const char*>(buffer.data()), size);
    if (data.back() == '\0') data.remove_suffix(1);

    switch (type) {
        case platform::reg::kRegSz:
            keyVal = registry.fromAnsi(data);
            break;
        case platform::reg::kRegDword: {
            // Little-endian bytes, most significant first.
            static constexpr char kHex[] = "0123456789ABCDEF";
            std::string digits = keyVal;
            for (auto it = data.rbegin(); it != data.rend(); ++it) {
                const auto byte = static_cast<unsigned char>(*it);
                digits += kHex[byte >> 4];
                digits += kHex[byte & 0x0F];
            }
            keyVal = hexToDecimal(digits);
            break;
        }
        default:
            // Read, but not a type we turn into text: keyVal stays as passed in.
            break;
    }
    return true;
}

std::optional<std::string> SysInfo::programPath() const {
    std::string sysInfoPath;
    try {
        if (!GetKeyValue(platform::reg::kHkeyLocalMachine, kPathKey, kPathValue, sysInfoPath)) {
            if (!GetKeyValue(platform::reg::kHkeyLocalMachine, kFolderKey, kFolderValue,
                             sysInfoPath))
                return std::nullopt;
            if (!platform::OrdinaryFiles::instance().exists(sysInfoPath + kProgramFile))
                return std::nullopt;
            sysInfoPath += kProgramFile;
        }
    } catch (const std::exception&) {
        // Any failure on the way counts as not found.
        return std::nullopt;
    }
    return sysInfoPath;
}

}  // namespace lanchou::startup
