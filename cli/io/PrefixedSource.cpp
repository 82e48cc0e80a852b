/*
 * Serves the saved prefix first, then reads from the wrapped source. Only bytes taken from that
 * source are counted in restBytes_.
 */
#include "cli/io/PrefixedSource.h"

#include <algorithm>
#include <cstring>

namespace lanchou::cli {

std::size_t PrefixedSource::read(char* buffer, std::size_t n) {
    if (at_ < prefix_.size()) {
        // A call returns prefix bytes only, never mixed with rest_. With 10 left and n = 4, three
        // calls return 4, 4 and 2 before rest_ is read.
        const std::size_t k = std::min(n, prefix_.size() - at_);
        std::memcpy(buffer, prefix_.data() + at_, k);
        at_ += k;
        if (at_ == prefix_.size()) {
            // prefix_ is now empty, so the branch above stays false for good.
            std::string().swap(prefix_);  // the memory goes back at once
            at_ = 0;
        }
        return k;
    }
    const std::size_t got = rest_.read(buffer, n);
    restBytes_ += got;
    return got;
}

}  // namespace lanchou::cli
