/*
 * Turns output cells into the numbers that writers and column statistics store: plain decimals
 * with an exact value in billionths where possible, other number text as a plain double, and ISO
 * dates as spreadsheet day serials. It also writes numbers back as text, in spreadsheet General
 * style for CSV and as exact decimals for sums. CellValue::of chooses the conversion by cell type.
 */
#include "cli/output/CellValue.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "xls/PlainNumber.h"

namespace lanchou::cli {
namespace {

// Scales the mantissa to nine fraction digits: "12.5" (mantissa 125, one fraction digit) gives
// 125×10^8 = 12500000000. More than nine fraction digits leaves no exact value.
std::optional<__int128> UnitsOf(const xls::PlainNumber::Decimal& d) {
    if (d.fractionDigits > 9) return std::nullopt;
    __int128 u = d.mantissa;
    for (int i = d.fractionDigits; i < 9; ++i) u *= 10;
    return d.negative ? -u : u;
}

// Accepts exactly n ASCII digits starting at `at`, with no sign; too short a string fails.
bool Digits(std::string_view s, std::size_t at, std::size_t n, int& out) {
    if (at + n > s.size()) return false;
    out = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
long DaysFromCivil(int y, int m, int d) {
    // Counts years from March, so the leap day falls at the end of the year. For 1970-01-01, y
    // becomes 1969, era 4, yoe 369, doy 306, doe 135080, and 4×146097 + 135080 − 719468 = 0.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

}  // namespace

std::optional<CellValue> CellValue::of(const OutputCell& cell) {
    // Empty text gives no value for any type, and Text cells never give one.
    if (cell.text.empty()) return std::nullopt;
    switch (cell.type) {
        case CellType::Text:
            return std::nullopt;
        case CellType::Auto: {
            const auto d = xls::PlainNumber::parseDecimal(cell.text);
            if (!d) return std::nullopt;
            // An Auto cell is a number only when parseDecimal accepts it; any other text stays
            // text.
            return CellValue{d->value(), UnitsOf(*d), false};
        }
        case CellType::Number: {
            if (const auto d = xls::PlainNumber::parseDecimal(cell.text))
                return CellValue{d->value(), UnitsOf(*d), false};
            double v = 0;
            const char* end = cell.text.data() + cell.text.size();
            const char* begin = cell.text.data() + (cell.text.front() == '+' ? 1 : 0);
            const auto [stop, ec] = std::from_chars(begin, end, v);
            if (ec != std::errc() || stop != end || !std::isfinite(v)) return std::nullopt;
            return CellValue{v, std::nullopt, false};
        }
        case CellType::Date: {
            const auto serial = daySerial(cell.text);
            if (!serial) return std::nullopt;
            return CellValue{*serial, std::nullopt, true};
        }
    }
    return std::nullopt;
}

std::optional<double> CellValue::daySerial(std::string_view s) {
    int y = 0, m = 0, d = 0;
    // Requires a YYYY-MM-DD prefix, a month of 1..12 and a day of 1..31.
    if (!Digits(s, 0, 4, y) || s.size() < 10 || s[4] != '-' || !Digits(s, 5, 2, m) || s[7] != '-' ||
        !Digits(s, 8, 2, d) || m < 1 || m > 12 || d < 1 || d > 31)
        return std::nullopt;
    // Counts days from 1899-12-30: 1900-03-01 gives 61.
    double serial = double(DaysFromCivil(y, m, d) - DaysFromCivil(1899, 12, 30));
    if (s.size() == 10) return serial;
    int hh = 0, mm = 0, ss = 0;
    // After the date, a time needs ' ' or 'T' and HH:MM; ":SS" is optional, and a fraction after
    // it must start with '.'.
    if (s.size() < 16 || (s[10] != ' ' && s[10] != 'T') || !Digits(s, 11, 2, hh) || s[13] != ':' ||
        !Digits(s, 14, 2, mm))
        return std::nullopt;
    double seconds = 0;
    if (s.size() > 16) {
        if (s[16] != ':' || !Digits(s, 17, 2, ss)) return std::nullopt;
        seconds = ss;
        if (s.size() > 19) {
            double frac = 0;
            const auto [stop, ec] = std::from_chars(s.data() + 19, s.data() + s.size(), frac);
            if (ec != std::errc() || stop != s.data() + s.size() || s[19] != '.')
                return std::nullopt;
            seconds += frac;
        }
    }
    // The time becomes a fraction of a day: "2024-01-01 12:00" adds 0.5.
    return serial + (hh * 3600 + mm * 60 + seconds) / 86400.0;
}

std::string CellValue::generalText(double v) {
    if (v == 0) return "0";
    char buf[64];
    // Rounded to 15 significant digits, then written out without exponent
    // while that stays short.
    std::snprintf(buf, sizeof buf, "%.14e", v);
    const std::string_view s = buf;
    const std::size_t e = s.find('e');
    const int exponent = std::atoi(buf + e + 1);
    std::string digits;
    for (char c : s.substr(0, e))
        if (c >= '0' && c <= '9') digits.push_back(c);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out = v < 0 ? "-" : "";
    // An exponent of 21 or more, or below −9, is written like "1.5E+21" or "1E-10".
    if (exponent >= 21 || exponent < -9) {
        out += digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        std::snprintf(buf, sizeof buf, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return out + buf;
    }
    // 0.00125 has exponent −3 and digits "125", giving "0." + "00" + "125".
    if (exponent < 0) return out + "0." + std::string(std::size_t(-exponent - 1), '0') + digits;
    const std::size_t whole = std::size_t(exponent) + 1;
    if (digits.size() <= whole) return out + digits + std::string(whole - digits.size(), '0');
    // 1234.5 has exponent 3, so 4 whole digits: "1234" + "." + "5".
    return out + digits.substr(0, whole) + "." + digits.substr(whole);
}

std::string CellValue::decimalText(__int128 units) {
    const bool negative = units < 0;
    // Negated as unsigned, so even the most negative value gets its magnitude.
    unsigned __int128 u = negative ? -(unsigned __int128)units : (unsigned __int128)units;
    std::string digits;
    do {
        digits.insert(digits.begin(), char('0' + int(u % 10)));
        u /= 10;
    } while (u != 0);
    // Padding to at least ten digits leaves a whole part of at least "0": 500000000 units becomes
    // "0500000000", which is written as "0.5".
    if (digits.size() < 10) digits.insert(0, 10 - digits.size(), '0');
    std::string whole = digits.substr(0, digits.size() - 9);
    std::string fraction = digits.substr(digits.size() - 9);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    std::string out = negative ? "-" + whole : whole;
    if (!fraction.empty()) out += "." + fraction;
    return out;
}

}  // namespace lanchou::cli
