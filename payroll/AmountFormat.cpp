#include "payroll/AmountFormat.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "payroll/PayrollCalculator.h"

namespace lanchou {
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
    std::memcpy(out, "0.00", 4);
    *shown = 0;
    return 4;
}

// Writes cents as "[-]int.cc".
std::size_t WriteCents(std::uint64_t cents, bool negative, char* out) {
    char digits[24];
    char* end = digits + sizeof(digits);
    char* p = end;
    *--p = static_cast<char>('0' + cents % 10);
    cents /= 10;
    *--p = static_cast<char>('0' + cents % 10);
    cents /= 10;
    *--p = '.';
    do {
        *--p = static_cast<char>('0' + cents % 10);
        cents /= 10;
    } while (cents != 0);
    std::size_t n = 0;
    if (negative) out[n++] = '-';
    std::memcpy(out + n, p, static_cast<std::size_t>(end - p));
    return n + static_cast<std::size_t>(end - p);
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

    // First guess from the binary exponent, then correct by exact comparison.
    int p = 15 - static_cast<int>(std::floor((52 - s) * 0.30102999566398120)) - 1;
    if (p < 2) p = 2;
    if (p > 18) p = 18;
    for (;;) {
        std::uint64_t q = static_cast<std::uint64_t>((static_cast<u128>(m) * kPow10[p]) >> s);
        if (q >= kPow10[15] && p > 2) {
            --p;
        } else if (q < kPow10[14] && p < 18) {
            ++p;
        } else {
            break;
        }
    }
    u128 scaled = static_cast<u128>(m) * kPow10[p];
    std::uint64_t n = static_cast<std::uint64_t>(scaled >> s);
    u128 rest = scaled & ((static_cast<u128>(1) << s) - 1);
    u128 half = static_cast<u128>(1) << (s - 1);
    if (rest > half || (rest == half && (n & 1))) ++n;

    std::uint64_t unit = kPow10[p - 2];
    std::uint64_t cents = n / unit;
    if ((n % unit) * 2 >= unit && unit > 1) ++cents;
    return cents;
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

}  // namespace lanchou
