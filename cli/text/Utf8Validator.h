#pragma once

#include <cstddef>
#include <cstdint>

namespace lanchou::cli {

// Checks text for strict UTF-8 as it streams past, block by block: no
// overlong forms, no surrogates, nothing above U+10FFFF. A character may be
// split between two blocks.
class Utf8Validator {
public:
    // Offset in this block of the byte where the text stops being UTF-8, or
    // kValid. After a fault the validator stays faulty.
    std::size_t check(const char* data, std::size_t n);
    // True when the text so far does not end inside a character.
    bool complete() const { return need_ == 0; }

    static constexpr std::size_t kValid = static_cast<std::size_t>(-1);

private:
    int need_ = 0;             // continuation bytes still to come
    std::uint8_t low_ = 0x80;  // allowed range of the next continuation byte
    std::uint8_t high_ = 0xBF;
};

}  // namespace lanchou::cli
