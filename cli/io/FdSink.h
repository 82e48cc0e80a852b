#pragma once

#include <string>

#include "cli/io/ByteSink.h"

namespace lanchou::cli {

// Writes to a descriptor, e.g. standard output, or to a terminal, FIFO or
// other device opened by its path: things that are written to, not replaced.
class FdSink : public ByteSink {
public:
    // A descriptor the caller owns.
    FdSink(int fd, std::string name) : fd_(fd), owned_(false), name_(std::move(name)) {}
    // Opens an existing device or FIFO for writing (a FIFO waits for its
    // reader); throws BatchError naming the path when it cannot.
    explicit FdSink(const std::string& path);
    ~FdSink() override;
    FdSink(const FdSink&) = delete;
    FdSink& operator=(const FdSink&) = delete;

    void write(const char* data, std::size_t n) override;

private:
    int fd_;
    bool owned_;
    std::string name_;
};

}  // namespace lanchou::cli
