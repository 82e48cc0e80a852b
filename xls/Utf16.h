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

}  // namespace lanchou::xls
