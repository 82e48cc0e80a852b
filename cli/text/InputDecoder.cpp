/*
 * Works out the input's encoding and hands out UTF-8. The constructor reads up to 64 KiB ahead and
 * takes the encoding from the user's name, a byte-order mark or a UTF-8 check of that head. It
 * then either keeps the head for UTF-8 pass-through or builds a RecodingSource over a
 * PrefixedSource made from the head and the raw source; read() forwards to whichever path was
 * chosen. On the UTF-8 path one Utf8Validator runs across the head and every later block, and line
 * ends are counted in the bytes handed out so that a fault can name its line.
 */
#include "cli/text/InputDecoder.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "cli/diag/BatchError.h"
#include "cli/diag/Messages.h"

namespace lanchou::cli {

// Drops every '-' and '_' and lowercases the rest, so "UTF-8", "utf_8" and "Utf8" all become
// "utf8", while "utf-16" does not.
bool IsUtf8Name(const std::string& encoding) {
    std::string e;
    for (char c : encoding) {
        if (c != '-' && c != '_') e.push_back(static_cast<char>(std::tolower(c)));
    }
    return e == "utf8";
}

InputDecoder::InputDecoder(ByteSource& raw, const std::string& forced, std::string inputName)
    : raw_(raw), inputName_(std::move(inputName)) {
    head_.resize(kLookahead);
    std::size_t held = 0;
    // A short read is not the end of the file: reading goes on until the look-ahead is full or the
    // source returns 0.
    while (held < head_.size()) {
        const std::size_t got = raw_.read(head_.data() + held, head_.size() - held);
        if (got == 0) break;
        held += got;
        rawBytes_ += got;
    }
    const bool whole = held < head_.size();  // the file ended within the look-ahead
    head_.resize(held);
    auto startsWith = [&](std::string_view mark) {
        return head_.size() >= mark.size() &&
               std::memcmp(head_.data(), mark.data(), mark.size()) == 0;
    };

    std::string recodeFrom;
    std::size_t skip = 0;
    if (!forced.empty()) {
        encoding_ = forced;
        if (IsUtf8Name(forced)) {
            encoding_ = "UTF-8";
        } else {
            recodeFrom = forced;
        }
    } else {
        detected_ = true;
        // Checked before the two-byte FF FE mark, which is its prefix; otherwise a UTF-32 LE file
        // would be taken for UTF-16 LE.
        if (startsWith(std::string_view("\xFF\xFE\0\0", 4))) {
            throw BatchError(Format(Tr("%s: the file is in UTF-32, which is not read; save it "
                                       "as UTF-8 or UTF-16 instead"),
                                    inputName_.c_str()));
        }
        if (startsWith("\xEF\xBB\xBF")) {
            encoding_ = "UTF-8";
            byteOrderMark_ = true;
            skip = 3;
        } else if (startsWith("\xFF\xFE")) {
            encoding_ = recodeFrom = "UTF-16LE";
            byteOrderMark_ = true;
            skip = 2;
        } else if (startsWith("\xFE\xFF")) {
            encoding_ = recodeFrom = "UTF-16BE";
            byteOrderMark_ = true;
            skip = 2;
        } else {
            Utf8Validator probe;
            // In a file longer than the look-ahead, a character cut at the 64 KiB edge is allowed;
            // only a file that ended inside the head must end on a whole character. One bad byte
            // anywhere in the head makes the file GB18030.
            const bool valid = probe.check(head_.data(), head_.size()) == Utf8Validator::kValid &&
                               (!whole || probe.complete());
            encoding_ = valid ? "UTF-8" : "GB18030";
            if (!valid) recodeFrom = "GB18030";
        }
    }
    // Reached both for detected UTF-8 and for a forced UTF-8 name, so a forced UTF-8 file also
    // loses its mark.
    if (recodeFrom.empty()) {
        // UTF-8: a mark at the start is dropped, the rest checked as it goes.
        if (startsWith("\xEF\xBB\xBF")) {
            byteOrderMark_ = true;
            skip = 3;
        }
        headAt_ = skip;
        // The head is validated here, so a bad byte in it is reported before any of it is handed
        // out; the same validator then carries on in readUtf8.
        const std::size_t fault = validator_.check(head_.data() + skip, head_.size() - skip);
        if (fault != Utf8Validator::kValid) notUtf8(head_.data() + skip, fault);
        if (whole && !validator_.complete()) notUtf8(head_.data() + skip, head_.size() - skip);
        return;
    }
    // The recoder reads through prefixed_, which is given the head minus its mark, so the
    // look-ahead bytes are still converted; head_ is then freed.
    prefixed_ = std::make_unique<PrefixedSource>(head_.substr(skip), raw_);
    std::string().swap(head_);
    recoder_ = std::make_unique<RecodingSource>(*prefixed_, recodeFrom, inputName_);
}

void InputDecoder::notUtf8(const char* block, std::size_t faultAt) {
    const long line = linesBefore_ + countLines(block, faultAt) + 1;
    if (detected_) {
        throw BatchError(Format(Tr("%s:%ld: the text is not valid UTF-8, although the start of "
                                   "the file was; name the file's encoding, e.g. "
                                   "--encoding gb18030"),
                                inputName_.c_str(), line));
    }
    throw BatchError(Format(Tr("%s:%ld: the text is not valid UTF-8; name the file's encoding, "
                               "e.g. --encoding gb18030"),
                            inputName_.c_str(), line));
}

long InputDecoder::countLines(const char* block, std::size_t n) {
    // Line ends as the CSV reader sees them: LF, CR LF or a lone CR; that is
    // every CR and every LF not right after one. memchr keeps it quick.
    long lines = 0;
    const char* end = block + n;
    // Counts each LF unless a CR comes just before it, including a CR that ended the previous
    // block; the next loop counts every CR. Example: "a\r\nb\rc\n" gives 1 + 2 = 3.
    for (const char* p = block;
         (p = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)))) != nullptr; ++p)
        if (!(p == block ? lastWasCr_ : p[-1] == '\r')) ++lines;
    for (const char* p = block;
         (p = static_cast<const char*>(std::memchr(p, '\r', std::size_t(end - p)))) != nullptr; ++p)
        ++lines;
    if (n > 0) lastWasCr_ = block[n - 1] == '\r';
    return lines;
}

std::size_t InputDecoder::read(char* buffer, std::size_t n) {
    if (recoder_) return recoder_->read(buffer, n);
    return readUtf8(buffer, n);
}

std::size_t InputDecoder::readUtf8(char* buffer, std::size_t n) {
    // Head bytes were validated in the constructor, so here they are only copied out and their
    // line ends counted.
    if (headAt_ < head_.size()) {
        const std::size_t k = std::min(n, head_.size() - headAt_);
        std::memcpy(buffer, head_.data() + headAt_, k);
        linesBefore_ += countLines(buffer, k);
        headAt_ += k;
        if (headAt_ == head_.size()) {
            std::string().swap(head_);
            headAt_ = 0;
        }
        return k;
    }
    const std::size_t got = raw_.read(buffer, n);
    rawBytes_ += got;
    // End of input: a character left unfinished by the last block is a fault, reported at the line
    // after the last counted end.
    if (got == 0) {
        if (!validator_.complete()) notUtf8(buffer, 0);
        return 0;
    }
    const std::size_t fault = validator_.check(buffer, got);
    if (fault != Utf8Validator::kValid) notUtf8(buffer, fault);
    linesBefore_ += countLines(buffer, got);
    return got;
}

}  // namespace lanchou::cli
