#pragma once

#include <string>

#include "cli/io/ByteSource.h"

namespace lanchou::cli {

// Hands out bytes already taken from a source (to look at them first), then
// the rest of that source.
class PrefixedSource : public ByteSource {
public:
    PrefixedSource(std::string prefix, ByteSource& rest)
        : prefix_(std::move(prefix)), rest_(rest) {}
    std::size_t read(char* buffer, std::size_t n) override;
    // Bytes taken from `rest` so far.
    unsigned long long restBytes() const { return restBytes_; }

private:
    std::string prefix_;
    std::size_t at_ = 0;
    ByteSource& rest_;
    unsigned long long restBytes_ = 0;
};

}  // namespace lanchou::cli
