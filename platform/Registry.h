#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lanchou::platform {

// A small stand-in for the three advapi32 registry calls the about box uses,
// kept free of <windows.h> so the lookup logic builds and is tested anywhere.
// Names carry a "k" prefix because <windows.h> defines the originals as macros.
namespace reg {

using Status = std::int32_t;       // LONG
using RootKey = std::int32_t;      // predefined roots as 32-bit numbers
using KeyHandle = std::uintptr_t;  // HKEY

inline constexpr RootKey kHkeyLocalMachine = static_cast<RootKey>(0x80000002u);

inline constexpr std::uint32_t kRegNone = 0;
inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegExpandSz = 2;
inline constexpr std::uint32_t kRegBinary = 3;
inline constexpr std::uint32_t kRegDword = 4;

inline constexpr std::uint32_t kKeyQueryValue = 0x0001;
inline constexpr std::uint32_t kKeySetValue = 0x0002;
inline constexpr std::uint32_t kKeyCreateSubKey = 0x0004;
inline constexpr std::uint32_t kKeyEnumerateSubKeys = 0x0008;
inline constexpr std::uint32_t kKeyNotify = 0x0010;
inline constexpr std::uint32_t kKeyCreateLink = 0x0020;
inline constexpr std::uint32_t kReadControl = 0x00020000;
// KEY_READ: what an ordinary user is usually granted below HKEY_LOCAL_MACHINE.
inline constexpr std::uint32_t kKeyRead =
    kReadControl | kKeyQueryValue | kKeyEnumerateSubKeys | kKeyNotify;
// KEY_ALL_ACCESS without the standard delete/write-DAC rights: 0x2003F.
inline constexpr std::uint32_t kKeyAllRights = kReadControl | kKeyQueryValue | kKeySetValue |
                                               kKeyCreateSubKey | kKeyEnumerateSubKeys |
                                               kKeyNotify | kKeyCreateLink;

inline constexpr Status kErrorSuccess = 0;
inline constexpr Status kErrorFileNotFound = 2;
inline constexpr Status kErrorAccessDenied = 5;
inline constexpr Status kErrorMoreData = 234;

}  // namespace reg

// The registry as the program sees it. Strings cross this interface in the
// system's ANSI code page, as with the "A" functions; toAnsi()/fromAnsi()
// convert to and from the program's UTF-8.
class Registry {
public:
    virtual ~Registry() = default;

    // RegOpenKeyExA.
    virtual reg::Status openKey(reg::RootKey root, const std::string& subKey, std::uint32_t options,
                                std::uint32_t access, reg::KeyHandle& result) = 0;
    // RegQueryValueExA: dataSize is the buffer's size on the way in and the
    // data's size on the way out (also when the buffer is too small).
    virtual reg::Status queryValue(reg::KeyHandle key, const std::string& valueName,
                                   std::uint32_t& type, unsigned char* data,
                                   std::uint32_t& dataSize) = 0;
    // RegCloseKey.
    virtual reg::Status closeKey(reg::KeyHandle key) = 0;

    virtual std::string toAnsi(std::string_view utf8) const { return std::string(utf8); }
    virtual std::string fromAnsi(std::string_view ansi) const { return std::string(ansi); }

    static Registry& instance();
    static void setInstance(Registry* registry);  // nullptr: back to the system's
};

// The operating system's registry; one implementation file per OS. Where
// there is no registry every key is missing.
class SystemRegistry : public Registry {
public:
    reg::Status openKey(reg::RootKey root, const std::string& subKey, std::uint32_t options,
                        std::uint32_t access, reg::KeyHandle& result) override;
    reg::Status queryValue(reg::KeyHandle key, const std::string& valueName, std::uint32_t& type,
                           unsigned char* data, std::uint32_t& dataSize) override;
    reg::Status closeKey(reg::KeyHandle key) override;
    std::string toAnsi(std::string_view utf8) const override;
    std::string fromAnsi(std::string_view ansi) const override;
};

}  // namespace lanchou::platform
