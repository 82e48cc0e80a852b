/*
 * Reads text in another encoding and hands it out as UTF-8. convert() fills a 64 KiB raw buffer
 * from the inner source, runs iconv from it into the caller's buffer and counts the line ends it
 * produced, so an error can name the line. read() sends reads of fewer than eight bytes through a
 * small pending buffer.
 */
#include "cli/text/RecodingSource.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cli/diag/BatchError.h"
#include "cli/diag/Messages.h"

namespace lanchou::cli {

RecodingSource::RecodingSource(ByteSource& inner, const std::string& encoding,
                               std::string inputName)
    : inner_(inner),
      cd_(::iconv_open("UTF-8", encoding.c_str())),
      encoding_(encoding),
      inputName_(std::move(inputName)),
      raw_(64 * 1024) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
        throw BatchError(
            Format(Tr("unknown encoding \"%s\" (try gbk, gb18030, utf-8)"), encoding.c_str()));
    }
}

RecodingSource::~RecodingSource() { ::iconv_close(cd_); }

std::size_t RecodingSource::read(char* buffer, std::size_t n) {
    // A character can take up to four bytes of UTF-8: room that small is
    // filled from a few converted bytes held back here.
    if (pendingBegin_ == pendingEnd_ && n < sizeof pending_) {
        pendingBegin_ = 0;
        pendingEnd_ = convert(pending_, sizeof pending_);
    }
    if (pendingBegin_ < pendingEnd_) {
        const std::size_t k = std::min(n, pendingEnd_ - pendingBegin_);
        std::memcpy(buffer, pending_ + pendingBegin_, k);
        pendingBegin_ += k;
        return k;
    }
    return convert(buffer, n);
}

void RecodingSource::countLines(const char* begin, const char* end) {
    // Line ends as the CSV reader sees them: LF, CR LF or a lone CR.
    for (const char* p = begin; p != end; ++p) {
        if (*p == '\r' || (*p == '\n' && !lastWasCr_)) ++linesDone_;
        lastWasCr_ = *p == '\r';
    }
}

std::size_t RecodingSource::convert(char* buffer, std::size_t n) {
    char* out = buffer;
    std::size_t outLeft = n;
    while (out == buffer) {
        if (rawBegin_ == rawEnd_ || !innerEnded_) {
            // Keep an incomplete character at the front, then top up.
            std::memmove(raw_.data(), raw_.data() + rawBegin_, rawEnd_ - rawBegin_);
            rawEnd_ -= rawBegin_;
            rawBegin_ = 0;
            if (!innerEnded_ && rawEnd_ < raw_.size()) {
                std::size_t got = inner_.read(raw_.data() + rawEnd_, raw_.size() - rawEnd_);
                if (got == 0) innerEnded_ = true;
                rawEnd_ += got;
            }
        }
        if (rawBegin_ == rawEnd_ && innerEnded_) return 0;

        char* in = raw_.data() + rawBegin_;
        std::size_t inLeft = rawEnd_ - rawBegin_;
        std::size_t r = ::iconv(cd_, &in, &inLeft, &out, &outLeft);
        int err = errno;
        rawBegin_ = static_cast<std::size_t>(in - raw_.data());
        countLines(buffer, out);
        if (r == static_cast<std::size_t>(-1)) {
            // An incomplete sequence is an error only once no more input can complete it; before
            // that the loop goes round, reads more and tries again while nothing has been
            // produced.
            if (err == EILSEQ || (err == EINVAL && innerEnded_)) {
                throw BatchError(Format(Tr("%s:%ld: the text is not valid %s"), inputName_.c_str(),
                                        linesDone_ + 1, encoding_.c_str()));
            }
            // Output produced before an E2BIG is returned as it is; the rest is converted on the
            // next call.
            if (err == E2BIG && out == buffer) {
                throw BatchError(
                    Format(Tr("%s: read buffer too small for one character"), inputName_.c_str()));
            }
        }
    }
    return static_cast<std::size_t>(out - buffer);
}

}  // namespace lanchou::cli
