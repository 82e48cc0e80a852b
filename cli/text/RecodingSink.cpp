/*
 * Converts the UTF-8 written to it into the named encoding with iconv and passes each converted
 * chunk to the inner sink. Bytes of a character split between two writes wait in pending_, and
 * flush() ends the conversion.
 */
#include "cli/text/RecodingSink.h"

#include <cerrno>

#include "cli/diag/BatchError.h"
#include "cli/diag/Messages.h"

namespace lanchou::cli {

RecodingSink::RecodingSink(ByteSink& inner, const std::string& encoding)
    : inner_(inner), cd_(::iconv_open(encoding.c_str(), "UTF-8")), encoding_(encoding) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
        throw BatchError(
            Format(Tr("unknown encoding \"%s\" (try gbk, gb18030, utf-8)"), encoding.c_str()));
    }
}

RecodingSink::~RecodingSink() { ::iconv_close(cd_); }

void RecodingSink::write(const char* data, std::size_t n) {
    // The held partial character goes in front of the new bytes so that iconv sees it whole.
    std::string block = pending_;
    block.append(data, n);
    pending_.clear();
    char* in = block.data();
    std::size_t inLeft = block.size();
    char out[16 * 1024];
    while (inLeft > 0) {
        char* o = out;
        std::size_t outLeft = sizeof(out);
        std::size_t r = ::iconv(cd_, &in, &inLeft, &o, &outLeft);
        int err = errno;
        inner_.write(out, static_cast<std::size_t>(o - out));
        // iconv also stops with E2BIG when the output buffer is full; the loop then sends that
        // chunk on and goes again with an empty buffer.
        if (r != static_cast<std::size_t>(-1)) break;
        if (err == EINVAL) {
            pending_.assign(in, inLeft);
            break;
        }
        if (err == EILSEQ) {
            throw BatchError(
                Format(Tr("a character of the output cannot be written in %s"), encoding_.c_str()));
        }
    }
}

void RecodingSink::flush() {
    if (!pending_.empty()) {
        throw BatchError(
            Format(Tr("the output ends inside a character and cannot be written in %s"),
                   encoding_.c_str()));
    }
    char out[64];
    char* o = out;
    std::size_t outLeft = sizeof(out);
    ::iconv(cd_, nullptr, nullptr, &o, &outLeft);
    inner_.write(out, static_cast<std::size_t>(o - out));
}

}  // namespace lanchou::cli
