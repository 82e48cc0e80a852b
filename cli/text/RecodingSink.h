#pragma once

#include <iconv.h>

#include <string>

#include "cli/io/ByteSink.h"

namespace lanchou::cli {

// Turns UTF-8 into another encoding on its way to the inner sink.
class RecodingSink : public ByteSink {
public:
    // Throws BatchError when the C library does not know the encoding.
    RecodingSink(ByteSink& inner, const std::string& encoding);
    ~RecodingSink() override;
    RecodingSink(const RecodingSink&) = delete;
    RecodingSink& operator=(const RecodingSink&) = delete;

    void write(const char* data, std::size_t n) override;
    void flush() override;

private:
    ByteSink& inner_;
    iconv_t cd_;
    std::string encoding_;
    std::string pending_;  // an incomplete UTF-8 character from the last block
};

}  // namespace lanchou::cli
