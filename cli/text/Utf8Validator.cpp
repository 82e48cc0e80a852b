/*
 * Validates UTF-8 as a small state machine kept between calls. need_ counts the continuation bytes
 * still due, and low_ and high_ bound the next one, narrowed after the lead bytes E0, ED, F0 and
 * F4. A negative need_ marks a fault that sticks.
 */
#include "cli/text/Utf8Validator.h"

#include <cstring>

namespace lanchou::cli {

std::size_t Utf8Validator::check(const char* data, std::size_t n) {
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    std::size_t i = 0;
    while (i < n) {
        if (need_ == 0) {
            // Plain ASCII goes 32 bytes at a time, then eight.
            while (i + 32 <= n) {
                std::uint64_t w[4];
                std::memcpy(w, p + i, 32);
                // A byte with its top bit set stops the fast path at this word; the byte loop
                // below then finds it.
                if ((w[0] | w[1] | w[2] | w[3]) & 0x8080808080808080ULL) break;
                i += 32;
            }
            while (i + 8 <= n) {
                std::uint64_t word;
                std::memcpy(&word, p + i, 8);
                if (word & 0x8080808080808080ULL) break;
                i += 8;
            }
            if (i == n) break;
            const unsigned char c = p[i];
            if (c < 0x80) {
                ++i;
                continue;
            }
            low_ = 0x80;
            high_ = 0xBF;
            // C0 and C1 could only start overlong forms, and F5 to FF start nothing, so they fall
            // to the fault branch.
            if (c >= 0xC2 && c <= 0xDF) {
                need_ = 1;
            } else if (c >= 0xE0 && c <= 0xEF) {
                need_ = 2;
                if (c == 0xE0) low_ = 0xA0;   // no overlong forms
                if (c == 0xED) high_ = 0x9F;  // no surrogates
            } else if (c >= 0xF0 && c <= 0xF4) {
                need_ = 3;
                if (c == 0xF0) low_ = 0x90;
                if (c == 0xF4) high_ = 0x8F;  // nothing above U+10FFFF
            } else {
                need_ = -1;
                return i;
            }
            ++i;
            continue;
        }
        if (need_ < 0) return i;
        const unsigned char c = p[i];
        if (c < low_ || c > high_) {
            need_ = -1;
            return i;
        }
        low_ = 0x80;
        high_ = 0xBF;
        --need_;
        ++i;
    }
    // Once faulty, later calls return 0. Example: "é" split as C3 | A9 returns kValid for both
    // blocks, with complete() false between them.
    return need_ < 0 ? 0 : kValid;
}

}  // namespace lanchou::cli
