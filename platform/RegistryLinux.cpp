/*
 * Every open and query reports a missing key, closing always succeeds, and strings pass through
 * unconverted.
 */
#include "platform/Registry.h"

namespace lanchou::platform {

// Linux has no registry: no key exists, so nothing is ever opened or read.
reg::Status SystemRegistry::openKey(reg::RootKey, const std::string&, std::uint32_t, std::uint32_t,
                                    reg::KeyHandle& result) {
    // A zero handle, so a caller that closes it anyway hands back nothing real.
    result = 0;
    return reg::kErrorFileNotFound;
}

reg::Status SystemRegistry::queryValue(reg::KeyHandle, const std::string&, std::uint32_t& type,
                                       unsigned char*, std::uint32_t& dataSize) {
    // The outputs are cleared so that a caller ignoring the status reads an empty value, not stale
    // sizes.
    type = reg::kRegNone;
    dataSize = 0;
    return reg::kErrorFileNotFound;
}

// Nothing is ever opened, so closing has nothing to do.
reg::Status SystemRegistry::closeKey(reg::KeyHandle) { return reg::kErrorSuccess; }

// There is no code page to convert to: text stays UTF-8 both ways.
std::string SystemRegistry::toAnsi(std::string_view utf8) const { return std::string(utf8); }
std::string SystemRegistry::fromAnsi(std::string_view ansi) const { return std::string(ansi); }

}  // namespace lanchou::platform
