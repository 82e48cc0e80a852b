#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "cli/io/ByteSource.h"

namespace lanchou::fuzz {

// Hands out a text in reads of random short lengths (from a seed), as a pipe
// or a slow disk might, so that block ends fall everywhere.
class ShortReadSource : public cli::ByteSource {
public:
    ShortReadSource(std::string_view text, std::uint32_t seed) : text_(text), state_(seed | 1) {}
    std::size_t read(char* buffer, std::size_t n) override {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Mostly a few bytes, sometimes a large block.
        const std::size_t want = state_ % 8 == 0 ? 4096 : 1 + state_ % 7;
        const std::size_t k = std::min({n, want, text_.size() - at_});
        std::memcpy(buffer, text_.data() + at_, k);
        at_ += k;
        return k;
    }

private:
    std::string_view text_;
    std::uint32_t state_;
    std::size_t at_ = 0;
};

}  // namespace lanchou::fuzz
