#pragma once

#include <string>
#include <string_view>

namespace lanchou::xls {

// UTF-8 to UTF-16 for the workbook's strings. Malformed sequences become
// U+FFFD so that no input can produce an invalid string record.
std::u16string utf8ToUtf16(std::string_view utf8);

// The same, appended to `out` (no string of its own for each text).
void appendUtf16(std::u16string& out, std::string_view utf8);

// How many UTF-16 units utf8ToUtf16 would give, without making them. Counting
// stops once past `stopAfter`, which is enough to tell a text is too long.
std::size_t utf16Length(std::string_view utf8, std::size_t stopAfter = std::size_t(-1));

// UTF-16 to UTF-8, appended to `out`, for texts read from a workbook. A
// lone surrogate becomes U+FFFD.
void appendUtf8(std::string& out, std::u16string_view utf16);

// One-byte characters (U+0000 to U+00FF, as BIFF8 keeps "compressed" texts)
// to UTF-8, appended to `out`.
void appendLatin1AsUtf8(std::string& out, std::string_view latin1);

}  // namespace lanchou::xls
