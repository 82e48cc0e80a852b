#pragma once

#include <cstddef>

namespace lanchou::cli {

// Somewhere bytes go. Writers buffer themselves and hand over large blocks.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Writes all n bytes or throws (BatchError or std::system_error).
    virtual void write(const char* data, std::size_t n) = 0;
    // Passes on anything held back (a recoder's pending state); default: nothing.
    virtual void flush() {}
};

}  // namespace lanchou::cli
