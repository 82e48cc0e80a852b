/*
 * Tests whether an input's number format code is plain enough to carry into the output, and picks
 * the format a date is written in. Each test runs Strip, which drops the quoted texts, escapes and
 * bracketed parts its rule accepts and gathers the rest into one string. The test then scans that
 * string and refuses any character not on its list.
 */
#include "cli/output/FormatCode.h"

namespace lanchou::cli {
namespace {

// The texts a plain number code may hold quoted or escaped, a lone space among them.
bool IsCurrency(std::string_view s) {
    return s == "$" || s == "\u00A5" || s == "\uFFE5" || s == "\u5143" || s == "RMB" || s == " ";
}

// Takes away quoted texts, escaped characters and bracketed parts that
// `keep` allows; false when any other is left.
template <class Keep>
bool Strip(std::string_view code, std::string& rest, Keep keep) {
    for (std::size_t i = 0; i < code.size();) {
        const char c = code[i];
        if (c == '"') {
            const std::size_t close = code.find('"', i + 1);
            if (close == std::string_view::npos || !keep(code.substr(i + 1, close - i - 1), '"'))
                return false;
            i = close + 1;
        } else if (c == '[') {
            const std::size_t close = code.find(']', i + 1);
            if (close == std::string_view::npos || !keep(code.substr(i + 1, close - i - 1), '['))
                return false;
            i = close + 1;
        } else if (c == '\\' && i + 1 < code.size()) {
            // An escape takes the whole UTF-8 character after the backslash, its length read from
            // the lead byte: 0xE4 gives 3, so a three-byte character reaches `keep` whole rather
            // than cut.
            std::size_t n = 1;
            const auto b = static_cast<unsigned char>(code[i + 1]);
            if (b >= 0xF0)
                n = 4;
            else if (b >= 0xE0)
                n = 3;
            else if (b >= 0xC0)
                n = 2;
            if (!keep(code.substr(i + 1, n), '\\')) return false;
            i += 1 + n;
        } else {
            rest.push_back(c);
            ++i;
        }
    }
    return true;
}

bool IsColour(std::string_view s) {
    return s == "Red" || s == "RED" || s == "red" || s == "\u7EA2\u8272" || s == "Black" ||
           s == "Blue" || s == "\u84DD\u8272";
}

}  // namespace

bool FormatCode::isPlainNumber(std::string_view code) {
    std::string rest;
    const bool ok = Strip(code, rest, [](std::string_view part, char how) {
        // In brackets only a colour name or a currency-and-locale tag such as "[$¥-804]" may
        // stand; any other bracketed part, a condition for instance, refuses the code.
        if (how == '[') return IsColour(part) || part.starts_with("$");
        return IsCurrency(part);
    });
    if (!ok || rest.empty()) return false;
    int sections = 1;
    bool digit = false;
    for (std::size_t i = 0; i < rest.size();) {
        const char c = rest[i];
        if (c == '0' || c == '#') {
            digit = true;
            ++i;
        } else if (c == ';') {
            // Each section needs a digit placeholder before its semicolon, and at most two
            // sections may exist: "0;-0" passes, while ";0" and "0;-0;0" fail.
            if (!digit || ++sections > 2) return false;
            digit = false;
            ++i;
        } else if (c == ',' || c == '.' || c == '%' || c == '-' || c == '(' || c == ')' ||
                   c == ' ' || c == '$' || c == '_' || c == '*') {
            // "_)" and "* " pad: the next character is only a width.
            if ((c == '_' || c == '*') && i + 1 < rest.size()) ++i;
            ++i;
        } else if (rest.compare(i, 2, "\u00A5") == 0) {
            i += 2;
        } else if (rest.compare(i, 3, "\uFFE5") == 0 || rest.compare(i, 3, "\u5143") == 0) {
            i += 3;
        } else {
            return false;
        }
    }
    // `digit` was reset at the semicolon, so the last section needs a 0 or # too: "0;" fails.
    return digit;
}

bool FormatCode::isPlainDate(std::string_view code) {
    std::string rest;
    const bool ok = Strip(code, rest, [](std::string_view part, char how) {
        if (how == '[') return part.starts_with("$-");  // a locale tag
        // Quoted or escaped text may stand in a date only when it holds none of 0 # ? @, so no
        // number or text placeholder slips in.
        return part.find_first_of("0#?@") == std::string_view::npos;
    });
    if (!ok || rest.empty()) return false;
    bool day = false;
    for (char c : rest) {
        switch (c) {
            case 'y':
            case 'Y':
            case 'm':
            case 'M':
            case 'd':
            case 'D':
                day = true;
                break;
            case 'h':
            case 'H':
            case 's':
            case 'S':
            case '-':
            case '/':
            case ':':
            case '.':
            case ' ':
            case ',':
                break;
            default:
                return false;
        }
    }
    // At least one y, m or d letter is needed, and the m of minutes counts too: "hh:mm" passes
    // while "hh:ss" does not.
    return day;
}

std::string FormatCode::dateFormat(std::string_view code, bool withTime) {
    if (isPlainDate(code)) return std::string(code);
    // A code that is not plain falls back to ISO order, with seconds when the caller asks for
    // time.
    return withTime ? "yyyy-mm-dd hh:mm:ss" : "yyyy-mm-dd";
}

}  // namespace lanchou::cli
