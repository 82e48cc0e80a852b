/*
 * Builds the two-place amount text from the exact decimal value of a double, as an independent
 * check on the program's own formatting. The double is split into an integer mantissa and a power
 * of two, and BigDecimal expands it into a digit string. That string is rounded to 15 significant
 * digits with ties to even, then to two places with a 5 going away from zero. IncrementAt carries
 * each round-up leftwards.
 */
#include "SlowAmountReference.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace lanchou::payroll::testing {
namespace {

// Non-negative big integer in base 10^9, least significant limb first.
class BigDecimal {
public:
    // The do-while stores one zero limb for 0, so digits() always has a most significant limb to
    // read.
    explicit BigDecimal(std::uint64_t v) {
        do {
            limbs_.push_back(static_cast<std::uint32_t>(v % kBase));
            v /= kBase;
        } while (v != 0);
    }
    // The only factors used are 2 and 5, so limb * factor + carry stays far below 2^64.
    void multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (auto& limb : limbs_) {
            std::uint64_t x = static_cast<std::uint64_t>(limb) * factor + carry;
            limb = static_cast<std::uint32_t>(x % kBase);
            carry = x / kBase;
        }
        while (carry != 0) {
            limbs_.push_back(static_cast<std::uint32_t>(carry % kBase));
            carry /= kBase;
        }
    }
    // The top limb is written without padding and each lower limb is padded to nine digits; limbs
    // {5, 1} give "1000000005".
    std::string digits() const {
        std::string s = std::to_string(limbs_.back());
        for (auto it = limbs_.rbegin() + 1; it != limbs_.rend(); ++it) {
            std::string part = std::to_string(*it);
            s += std::string(9 - part.size(), '0') + part;
        }
        return s;
    }

private:
    static constexpr std::uint64_t kBase = 1000000000;
    std::vector<std::uint32_t> limbs_;
};

// Adds one unit at position `last` of a digit string, carrying leftwards;
// returns true when the carry ran off the front (a new leading 1 is needed).
bool IncrementAt(std::string& d, std::size_t last) {
    // i-- > 0 walks from last down to 0 inclusive without wrapping the unsigned index.
    for (std::size_t i = last + 1; i-- > 0;) {
        if (d[i] == '9') {
            d[i] = '0';
        } else {
            ++d[i];
            return false;
        }
    }
    return true;
}

}  // namespace

std::string SlowAmountReference(double value) {
    bool negative = std::signbit(value);
    double a = std::fabs(value);
    if (a == 0) return "0.00";

    // a = m * 2^e exactly, m an integer.
    int exp2 = 0;
    double f = std::frexp(a, &exp2);
    // frexp leaves f in [0.5, 1), so f * 2^53 is a whole number below 2^53. For 0.5 this gives m =
    // 2^52 with e = -53.
    auto m = static_cast<std::uint64_t>(std::ldexp(f, 53));
    int e = exp2 - 53;
    BigDecimal big(m);
    std::size_t fracDigits = 0;
    if (e >= 0) {
        for (int i = 0; i < e; ++i) big.multiply(2);
    } else {
        // m / 2^k = m * 5^k / 10^k
        for (int i = 0; i < -e; ++i) big.multiply(5);
        // For 0.5 the product is 2^52 * 5^53 = 5 * 10^52: 53 digits with 53 of them after the
        // point, so the padding below adds one leading zero.
        fracDigits = static_cast<std::size_t>(-e);
    }
    std::string d = big.digits();
    // Guarantees at least one integer digit, a zero when the value is below 1.
    if (d.size() <= fracDigits) d.insert(0, fracDigits + 1 - d.size(), '0');
    std::size_t intDigits = d.size() - fracDigits;

    // 15 significant digits, ties to even.
    std::size_t first = d.find_first_not_of('0');
    // A nonzero digit always exists because zero returned early.
    std::size_t cut = first + 15;
    if (cut < d.size()) {
        bool up;
        bool restZero = d.find_first_not_of('0', cut + 1) == std::string::npos;
        if (d[cut] > '5') {
            up = true;
        } else if (d[cut] < '5') {
            up = false;
        } else if (!restZero) {
            up = true;
        } else {
            // Exactly half: the kept digit rounds to even, so the 5 is dropped when the digit
            // before it is already even.
            up = (d[cut - 1] - '0') % 2 == 1;
        }
        // Zeroing instead of truncating keeps every position, so intDigits still marks the point.
        for (std::size_t i = cut; i < d.size(); ++i) d[i] = '0';
        // A carry through all nines, such as 999999999999999.5 becoming 1000000000000000, needs a
        // new leading 1 and one more integer digit.
        if (up && IncrementAt(d, cut - 1)) {
            d.insert(0, 1, '1');
            ++intDigits;
        }
    }

    // Two places, a 5 in the third going away from zero.
    while (d.size() < intDigits + 3) d.push_back('0');
    // After the 15-digit step, every digit past this one is zero, so this digit alone decides. The
    // magnitude is what is rounded, so rounding up goes away from zero.
    bool up = d[intDigits + 2] >= '5';
    d.resize(intDigits + 2);
    if (up && IncrementAt(d, d.size() - 1)) {
        d.insert(0, 1, '1');
        ++intDigits;
    }
    std::string integer = d.substr(0, intDigits);
    std::size_t nz = integer.find_first_not_of('0');
    integer = nz == std::string::npos ? "0" : integer.substr(nz);
    std::string text = integer + "." + d.substr(intDigits, 2);
    // Negative zero, and a negative amount that rounds to nothing such as -0.004, print without a
    // sign.
    bool zero = text == "0.00";
    return (negative && !zero) ? "-" + text : text;
}

}  // namespace lanchou::payroll::testing
