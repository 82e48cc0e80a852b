/*
 * Converts workbook strings between UTF-8 and UTF-16, and one-byte texts to UTF-8. The UTF-8 side
 * decodes one character at a time through decodeOne, so appendUtf16 and utf16Length count the same
 * units for the same input. The UTF-16 side rejoins surrogate pairs and encodes each code point
 * through appendCodePoint.
 */
#include "xls/Utf16.h"

#include <cstdint>

namespace lanchou::xls {

std::u16string utf8ToUtf16(std::string_view s) {
    std::u16string out;
    appendUtf16(out, s);
    return out;
}

namespace {

// One character from s at i: its code point (U+FFFD for a malformed
// sequence) and how many bytes it took.
char32_t decodeOne(std::string_view s, std::size_t i, std::size_t& len) {
    const std::size_t n = s.size();
    // A continuation byte has the form 10xxxxxx and must lie inside s.
    auto cont = [&](std::size_t at) { return at < n && (std::uint8_t(s[at]) & 0xC0) == 0x80; };
    const std::uint8_t b = std::uint8_t(s[i]);
    len = 1;
    if (b < 0x80) return b;
    // Starting at 0xC2 refuses the overlong two-byte leads 0xC0 and 0xC1; "é" as C3 A9 gives (3 <<
    // 6) | 0x29 = 0xE9.
    if (b >= 0xC2 && b <= 0xDF && cont(i + 1)) {
        len = 2;
        return char32_t(b & 0x1F) << 6 | (std::uint8_t(s[i + 1]) & 0x3F);
    }
    if (b >= 0xE0 && b <= 0xEF && cont(i + 1) && cont(i + 2)) {
        len = 3;
        const char32_t cp = char32_t(b & 0x0F) << 12 |
                            char32_t(std::uint8_t(s[i + 1]) & 0x3F) << 6 |
                            (std::uint8_t(s[i + 2]) & 0x3F);
        // Overlong forms and lone surrogates are not characters.
        return cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF) ? 0xFFFD : cp;
    }
    if (b >= 0xF0 && b <= 0xF4 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
        len = 4;
        const char32_t cp =
            char32_t(b & 0x07) << 18 | char32_t(std::uint8_t(s[i + 1]) & 0x3F) << 12 |
            char32_t(std::uint8_t(s[i + 2]) & 0x3F) << 6 | (std::uint8_t(s[i + 3]) & 0x3F);
        // A lead of 0xF4 can still exceed U+10FFFF, such as F4 90 80 80, so the range is checked
        // after decoding.
        return cp < 0x10000 || cp > 0x10FFFF ? 0xFFFD : cp;
    }
    // A stray continuation byte or a cut-off sequence takes one byte, so decoding resumes at the
    // very next byte.
    return 0xFFFD;
}

}  // namespace

void appendUtf16(std::u16string& out, std::string_view s) {
    const std::size_t n = s.size();
    std::size_t i = 0;
    // ASCII, the usual start of a text (codes, numbers), one unit a byte.
    while (i < n && std::uint8_t(s[i]) < 0x80) ++i;
    const std::size_t start = out.size();
    out.resize(start + i);
    for (std::size_t k = 0; k < i; ++k) out[start + k] = char16_t(std::uint8_t(s[k]));
    if (i == n) return;
    // Each remaining byte yields at most one unit, a four-byte sequence only two, so this reserve
    // covers the rest.
    out.reserve(out.size() + (n - i));
    while (i < n) {
        std::size_t len;
        char32_t cp = decodeOne(s, i, len);
        // U+1F600 leaves 0xF600, giving the pair 0xD83D, 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
        i += len;
    }
}

std::size_t utf16Length(std::string_view s, std::size_t stopAfter) {
    std::size_t units = 0;
    // Returns as soon as the count passes stopAfter, so the result can exceed stopAfter by up to
    // two units.
    for (std::size_t i = 0; i < s.size() && units <= stopAfter;) {
        std::size_t len;
        units += decodeOne(s, i, len) >= 0x10000 ? 2 : 1;
        i += len;
    }
    return units;
}

namespace {

void appendCodePoint(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

void appendUtf8(std::string& out, std::u16string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char16_t u = s[i];
        // Only a high surrogate directly followed by a low one is combined: 0xD83D, 0xDE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
            s[i + 1] <= 0xDFFF) {
            appendCodePoint(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (s[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            // A low surrogate with no high one before it, or a high one with no low after it.
            appendCodePoint(out, 0xFFFD);
        } else {
            appendCodePoint(out, u);
        }
    }
}

void appendLatin1AsUtf8(std::string& out, std::string_view s) {
    // Each byte is its own code point, so bytes 0x80 to 0xFF become two UTF-8 bytes.
    for (const char c : s) appendCodePoint(out, std::uint8_t(c));
}

}  // namespace lanchou::xls
