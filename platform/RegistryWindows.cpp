/*
 * Maps the Registry interface onto the advapi32 "A" functions and converts strings between UTF-8
 * and the ANSI code page. Handles travel as integers and are cast back to HKEY at each call.
 */
#include <windows.h>

#include <string>

#include "platform/Registry.h"

namespace lanchou {

namespace {

// Undoes the integer cast made in openKey.
HKEY toHkey(reg::KeyHandle key) { return reinterpret_cast<HKEY>(key); }

// Predefined roots are sign-extended 32-bit numbers, e.g. 0xFFFFFFFF80000002
// for HKEY_LOCAL_MACHINE on 64-bit Windows.
HKEY rootToHkey(reg::RootKey root) { return reinterpret_cast<HKEY>(static_cast<INT_PTR>(root)); }

// Converts between two code pages through UTF-16, since Windows converts only to and from wide
// characters; any failed step yields an empty string.
std::string convert(std::string_view text, UINT from, UINT to) {
    if (text.empty()) return {};
    // Called with no buffer, it only counts the wide characters needed.
    const int wideLength =
        MultiByteToWideChar(from, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (wideLength <= 0) return {};
    std::wstring wide(static_cast<size_t>(wideLength), L'\0');
    MultiByteToWideChar(from, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        wideLength);
    // The same two passes the other way: measure first, then write.
    const int length =
        WideCharToMultiByte(to, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return {};
    // The input length is explicit, so the count holds no terminating NUL and none ends up in the
    // string.
    std::string out(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(to, 0, wide.data(), wideLength, out.data(), length, nullptr, nullptr);
    return out;
}

}  // namespace

reg::Status SystemRegistry::openKey(reg::RootKey root, const std::string& subKey,
                                    std::uint32_t options, std::uint32_t access,
                                    reg::KeyHandle& result) {
    HKEY key = nullptr;
    const LONG status = RegOpenKeyExA(rootToHkey(root), subKey.c_str(), options, access, &key);
    // Written even on failure, when key stays null and the handle becomes 0.
    result = reinterpret_cast<reg::KeyHandle>(key);
    return status;
}

reg::Status SystemRegistry::queryValue(reg::KeyHandle key, const std::string& valueName,
                                       std::uint32_t& type, unsigned char* data,
                                       std::uint32_t& dataSize) {
    DWORD valueType = 0;
    // Copied through a DWORD, the type RegQueryValueExA reads and writes.
    DWORD size = dataSize;
    const LONG status =
        RegQueryValueExA(toHkey(key), valueName.c_str(), nullptr, &valueType, data, &size);
    type = valueType;
    // Passed back for every status, so on ERROR_MORE_DATA the caller learns how large a buffer to
    // retry with.
    dataSize = size;
    return status;
}

reg::Status SystemRegistry::closeKey(reg::KeyHandle key) { return RegCloseKey(toHkey(key)); }

std::string SystemRegistry::toAnsi(std::string_view utf8) const {
    return convert(utf8, CP_UTF8, CP_ACP);
}

std::string SystemRegistry::fromAnsi(std::string_view ansi) const {
    return convert(ansi, CP_ACP, CP_UTF8);
}

}  // namespace lanchou
