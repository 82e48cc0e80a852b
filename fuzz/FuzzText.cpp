#include "FuzzText.h"

#include <iconv.h>

namespace lanchou::fuzz {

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

bool Recode(const char* to, const char* from, const std::string& in, std::string& out) {
    iconv_t cd = iconv_open(to, from);
    std::string copy = in;
    out.assign(in.size() * 4 + 4, '\0');
    char* ip = copy.data();
    char* op = out.data();
    std::size_t il = copy.size(), ol = out.size();
    const bool ok = iconv(cd, &ip, &il, &op, &ol) != std::size_t(-1);
    iconv_close(cd);
    out.resize(out.size() - ol);
    return ok;
}

}  // namespace lanchou::fuzz
