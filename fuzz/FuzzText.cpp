/*
 * Text helpers for the fuzzers: encoding one code point as UTF-8, a strict UTF-8 test, and
 * conversion of a whole buffer through iconv. Recode is what the CSV fuzzer uses to build the
 * decoded text and the GBK failure it expects.
 */
#include "FuzzText.h"

#include <iconv.h>

namespace lanchou::fuzz {

// The code point's range picks the length. For example U+20AC is below 0x10000, which gives E2 82
// AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

bool IsStrictUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte gives the sequence length; a continuation byte (80..BF) or F8..FF in lead
        // position gives 0 and is refused.
        const std::size_t n = b < 0x80   ? 1
                              : b < 0xC0 ? 0
                              : b < 0xE0 ? 2
                              : b < 0xF0 ? 3
                              : b < 0xF8 ? 4
                                         : 0;
        if (n == 0 || i + n > s.size()) return false;
        // The mask keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
        // four.
        char32_t c = n == 1 ? b : b & (0x7F >> n);
        for (std::size_t k = 1; k < n; ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            c = c << 6 | (t & 0x3F);
        }
        static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // Overlong forms are refused here: C0 80 decodes to 0, which is below the two-byte minimum
        // of 0x80.
        if (c < kSmallest[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        i += n;
    }
    return true;
}

bool Recode(const char* to, const char* from, const std::string& in, std::string& out) {
    iconv_t cd = iconv_open(to, from);
    // iconv takes non-const char pointers, so it works on a copy of the input.
    std::string copy = in;
    // Room for four output bytes per input byte plus four, trimmed afterwards.
    out.assign(in.size() * 4 + 4, '\0');
    char* ip = copy.data();
    char* op = out.data();
    std::size_t il = copy.size(), ol = out.size();
    const bool ok = iconv(cd, &ip, &il, &op, &ol) != std::size_t(-1);
    iconv_close(cd);
    // ol is the room iconv left unused, so the resize keeps exactly the bytes it wrote, including
    // the converted part before a failure.
    out.resize(out.size() - ol);
    return ok;
}

}  // namespace lanchou::fuzz
