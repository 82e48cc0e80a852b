#pragma once

#include <string>

#include "cli/ByteSink.h"

namespace lanchou::cli {

// Writes to a descriptor the caller owns, e.g. standard output.
class FdSink : public ByteSink {
public:
    FdSink(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
    void write(const char* data, std::size_t n) override;

private:
    int fd_;
    std::string name_;
};

}  // namespace lanchou::cli
