#include "payroll/AmountFormat.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "payroll/PayrollCalculator.h"

namespace lanchou::payroll {
namespace {

using u128 = unsigned __int128;

constexpr std::uint64_t kPow10[] = {
    1ULL,
    10ULL,
    100ULL,
    1000ULL,
    10000ULL,
    100000ULL,
    1000000ULL,
    10000000ULL,
    100000000ULL,
    1000000000ULL,
    10000000000ULL,
    100000000000ULL,
    1000000000000ULL,
    10000000000000ULL,
    100000000000000ULL,
    1000000000000000ULL,
    10000000000000000ULL,
    100000000000000000ULL,
    1000000000000000000ULL,
    10000000000000000000ULL,
};

std::size_t WriteZero(char* out, double* shown) {
    out[0] = '0';
    out[1] = '.';
    out[2] = '0';
    out[3] = '0';
    *shown = 0;
    return 4;
}

constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> t{};
    for (int i = 0; i < 100; ++i) {
        t[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        t[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return t;
}();

// Writes cents as "[-]int.cc", straight into out from its end backwards.
std::size_t WriteCents(std::uint64_t cents, bool negative, char* out) {
    std::uint64_t whole = cents / 100;
    std::size_t wholeDigits = 1;
    for (std::uint64_t w = whole; w >= 10; w /= 10) ++wholeDigits;
    const std::size_t n = (negative ? 1 : 0) + wholeDigits + 3;
    if (negative) out[0] = '-';
    char* p = out + n - 3;
    std::size_t cc = static_cast<std::size_t>(cents % 100) * 2;
    p[0] = '.';
    p[1] = kDigitPairs[cc];
    p[2] = kDigitPairs[cc + 1];
    while (whole >= 100) {
        std::size_t pair = static_cast<std::size_t>(whole % 100) * 2;
        whole /= 100;
        *--p = kDigitPairs[pair + 1];
        *--p = kDigitPairs[pair];
    }
    if (whole >= 10) {
        *--p = kDigitPairs[whole * 2 + 1];
        *--p = kDigitPairs[whole * 2];
    } else {
        *--p = static_cast<char>('0' + whole);
    }
    return n;
}

// n / 10^drop rounded, a 5 going up; the constant divisors let the compiler
// replace the divisions by multiplications.
template <int Drop>
std::uint64_t RoundDrop(std::uint64_t n) {
    constexpr std::uint64_t unit = kPow10[Drop];
    std::uint64_t q = n / unit;
    if constexpr (Drop > 0) {
        if (n - q * unit >= unit / 2) ++q;
    }
    return q;
}

std::uint64_t RoundToCents(std::uint64_t n, int drop) {
    switch (drop) {
        case 0:
            return RoundDrop<0>(n);
        case 1:
            return RoundDrop<1>(n);
        case 2:
            return RoundDrop<2>(n);
        case 3:
            return RoundDrop<3>(n);
        case 4:
            return RoundDrop<4>(n);
        case 5:
            return RoundDrop<5>(n);
        case 6:
            return RoundDrop<6>(n);
        case 7:
            return RoundDrop<7>(n);
        case 8:
            return RoundDrop<8>(n);
        case 9:
            return RoundDrop<9>(n);
        case 10:
            return RoundDrop<10>(n);
        case 11:
            return RoundDrop<11>(n);
        case 12:
            return RoundDrop<12>(n);
        case 13:
            return RoundDrop<13>(n);
        case 14:
            return RoundDrop<14>(n);
        default:
            return RoundDrop<15>(n);
    }
}

// 0.001 <= a < 1e13. The value is m / 2^s exactly; scale it by 10^p so that
// it has 15 digits before the point, round that to an integer (ties to even,
// as a correctly rounded conversion does), then round to cents, 5 away from zero.
std::uint64_t CentsExact(double a) {
    std::uint64_t bits;
    std::memcpy(&bits, &a, sizeof bits);
    int biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t m = (bits & ((1ULL << 52) - 1)) | (1ULL << 52);
    int s = 1075 - biased;  // a = m * 2^-s, 9 <= s <= 62 in this range

    // a lies in [2^(52-s), 2^(53-s)), so floor(log10 a) is e10 or e10 + 1.
    const int e10 = ((52 - s) * 1233) >> 12;
    int p = 14 - e10;
    u128 scaled = static_cast<u128>(m) * kPow10[p];
    if ((scaled >> s) >= kPow10[15]) {
        --p;
        scaled = static_cast<u128>(m) * kPow10[p];
    }
    std::uint64_t n = static_cast<std::uint64_t>(scaled >> s);
    u128 rest = scaled & ((static_cast<u128>(1) << s) - 1);
    u128 half = static_cast<u128>(1) << (s - 1);
    if (rest > half || (rest == half && (n & 1))) ++n;

    return RoundToCents(n, p - 2);
}

// Any finite value: the 15-digit step by the library's correctly rounded
// conversion, the cents step on the decimal digits.
std::size_t FormatGeneral(double value, char* out, double* shown) {
    char sci[40];
    auto res =
        std::to_chars(sci, sci + sizeof(sci), std::fabs(value), std::chars_format::scientific, 14);
    // sci is "d.ddddddddddddddde[+-]xx"
    char digits[15];
    digits[0] = sci[0];
    std::memcpy(digits + 1, sci + 2, 14);
    int exp10 = 0;
    std::from_chars(sci + 17 + (sci[17] == '+' ? 1 : 0), res.ptr, exp10);
    int intDigits = exp10 + 1;  // digits before the point (may be <= 0)

    // Digit of weight 10^j: index intDigits - 1 - j of digits.
    auto digitAt = [&](int j) -> char {
        int i = intDigits - 1 - j;
        return (i >= 0 && i < 15) ? digits[i] : '0';
    };
    std::string text;
    text.reserve(static_cast<std::size_t>(intDigits > 0 ? intDigits : 1) + 4);
    for (int j = intDigits > 1 ? intDigits - 1 : 0; j >= -2; --j) text.push_back(digitAt(j));
    if (digitAt(-3) >= '5') {
        std::size_t i = text.size();
        while (i > 0 && text[i - 1] == '9') text[--i] = '0';
        if (i == 0) {
            text.insert(text.begin(), '1');
        } else {
            ++text[i - 1];
        }
    }
    bool zero = text.find_first_not_of('0') == std::string::npos;
    std::size_t n = 0;
    if (value < 0 && !zero) out[n++] = '-';
    std::memcpy(out + n, text.data(), text.size() - 2);
    n += text.size() - 2;
    out[n++] = '.';
    out[n++] = text[text.size() - 2];
    out[n++] = text[text.size() - 1];

    double back = 0;
    auto parsed = std::from_chars(out, out + n, back);
    if (parsed.ec == std::errc::result_out_of_range) {
        back = value < 0 ? -HUGE_VAL : HUGE_VAL;
    }
    *shown = zero ? 0.0 : back;
    return n;
}

}  // namespace

std::size_t FormatAmountTo(double value, char* out, double* shown) {
    if (!std::isfinite(value)) {
        *shown = value;
        return 0;
    }
    double a = std::fabs(value);
    // Below 0.001 even the 15-digit rounding cannot reach half a cent.
    if (a < 0.001) return WriteZero(out, shown);
    if (a < 1e13) {
        std::uint64_t cents = CentsExact(a);
        if (cents == 0) return WriteZero(out, shown);
        // cents < 2^53, so this division is the nearest double to the text's value.
        double v = static_cast<double>(cents) / 100.0;
        *shown = value < 0 ? -v : v;
        return WriteCents(cents, value < 0, out);
    }
    return FormatGeneral(value, out, shown);
}

std::string FormatAmount(double value) {
    char buf[kAmountTextCapacity];
    double shown;
    std::size_t n = FormatAmountTo(value, buf, &shown);
    return std::string(buf, n);
}

}  // namespace lanchou::payroll
