#pragma once

#include <string>

namespace lanchou::fuzz {

// One code point as UTF-8, appended to `out`.
void AppendUtf8(std::string& out, char32_t c);

// Whether `s` is UTF-8 as Unicode defines it: shortest forms only, no
// surrogates, nothing past U+10FFFF (iconv lets some of these through).
bool IsStrictUtf8(const std::string& s);

// The whole of `in` through iconv from one encoding to another; false at the
// first sequence that does not convert, with what came before it in `out`.
bool Recode(const char* to, const char* from, const std::string& in, std::string& out);

}  // namespace lanchou::fuzz
