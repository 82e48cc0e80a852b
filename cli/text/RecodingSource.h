#pragma once

#include <iconv.h>

#include <string>
#include <vector>

#include "cli/io/ByteSource.h"

namespace lanchou::cli {

// Turns text in another encoding (e.g. GBK) into UTF-8 as it is read.
class RecodingSource : public ByteSource {
public:
    // Throws BatchError when the C library does not know the encoding.
    RecodingSource(ByteSource& inner, const std::string& encoding, std::string inputName);
    ~RecodingSource() override;
    RecodingSource(const RecodingSource&) = delete;
    RecodingSource& operator=(const RecodingSource&) = delete;

    std::size_t read(char* buffer, std::size_t n) override;

private:
    std::size_t convert(char* buffer, std::size_t n);
    void countLines(const char* begin, const char* end);

    ByteSource& inner_;
    iconv_t cd_;
    std::string encoding_;
    std::string inputName_;
    std::vector<char> raw_;
    std::size_t rawBegin_ = 0;
    std::size_t rawEnd_ = 0;
    bool innerEnded_ = false;
    long linesDone_ = 0;  // line ends produced so far, for messages
    bool lastWasCr_ = false;
    char pending_[8];  // converted, not yet read (for reads of a few bytes)
    std::size_t pendingBegin_ = 0;
    std::size_t pendingEnd_ = 0;
};

}  // namespace lanchou::cli
