#pragma once

#include <cstddef>

namespace lanchou::cli {

// Somewhere bytes come from, a block at a time.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Fills up to n bytes; returns 0 only at the end. Throws BatchError.
    virtual std::size_t read(char* buffer, std::size_t n) = 0;
};

}  // namespace lanchou::cli
