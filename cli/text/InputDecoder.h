#pragma once

#include <memory>
#include <string>

#include "cli/io/ByteSource.h"
#include "cli/io/PrefixedSource.h"
#include "cli/text/RecodingSource.h"
#include "cli/text/Utf8Validator.h"

namespace lanchou::cli {

// Turns the bytes of a text file into UTF-8, finding out their encoding when
// the user names none: a byte-order mark decides first (UTF-8, UTF-16 LE or
// BE); otherwise text that is valid UTF-8 is UTF-8 and anything else
// GB18030, which covers GBK. The guess is made on the first 64 KiB; when
// UTF-8 turns out wrong later, reading stops with the line and a hint to name
// the encoding, never switching silently.
class InputDecoder : public ByteSource {
public:
    static constexpr std::size_t kLookahead = 64 * 1024;

    // An empty `forced` means detect. Throws BatchError for an encoding iconv
    // does not know, or for UTF-32.
    InputDecoder(ByteSource& raw, const std::string& forced, std::string inputName);

    std::size_t read(char* buffer, std::size_t n) override;

    // "UTF-8", "UTF-16LE", "UTF-16BE", "GB18030", or the name the user gave.
    const std::string& encoding() const { return encoding_; }
    bool hadByteOrderMark() const { return byteOrderMark_; }
    bool detected() const { return detected_; }
    // Bytes taken from the raw source so far, for progress.
    unsigned long long rawBytesRead() const {
        return rawBytes_ + (prefixed_ ? prefixed_->restBytes() : 0);
    }

private:
    std::size_t readUtf8(char* buffer, std::size_t n);
    [[noreturn]] void notUtf8(const char* block, std::size_t faultAt);

    ByteSource& raw_;
    unsigned long long rawBytes_ = 0;
    std::string inputName_;
    std::string encoding_;
    bool byteOrderMark_ = false;
    bool detected_ = false;
    std::string head_;  // UTF-8 mode: checked bytes not yet handed out
    std::size_t headAt_ = 0;
    Utf8Validator validator_;
    long countLines(const char* block, std::size_t n);  // carries a CR across blocks

    long linesBefore_ = 0;  // line ends handed out, for messages
    bool lastWasCr_ = false;
    std::unique_ptr<PrefixedSource> prefixed_;
    std::unique_ptr<RecodingSource> recoder_;
};

// True for "utf-8", "UTF8", "utf_8" and the like.
bool IsUtf8Name(const std::string& encoding);

}  // namespace lanchou::cli
