#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "SlowAmountReference.h"
#include "payroll/AmountFormat.h"
#include "payroll/PayrollCalculator.h"

namespace lanchou::payroll {
namespace {

struct AmountCase {
    double value;
    const char* text;
};

void PrintTo(const AmountCase& c, std::ostream* os) {
    *os << std::setprecision(17) << c.value << " -> " << c.text;
}

class FormatAmountTable : public ::testing::TestWithParam<AmountCase> {};

TEST_P(FormatAmountTable, GivesTheAmountText) {
    EXPECT_EQ(FormatAmount(GetParam().value), GetParam().text);
    EXPECT_EQ(testing::SlowAmountReference(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, FormatAmountTable,
    ::testing::Values(AmountCase{0.5, "0.50"}, AmountCase{6000 / 21.75 / 8 * 10 * 1.5, "517.24"},
                      // just below 1.005 as a double, but 1.00500000000000 at 15 digits
                      AmountCase{1.005, "1.01"}, AmountCase{-3.456, "-3.46"},
                      AmountCase{150000, "150000.00"}, AmountCase{0, "0.00"},
                      AmountCase{0.005, "0.01"}, AmountCase{0.0049999999999999, "0.00"},
                      AmountCase{2.675, "2.68"}, AmountCase{-2.675, "-2.68"},
                      AmountCase{99.995, "100.00"}, AmountCase{999999.995, "1000000.00"},
                      AmountCase{1e13, "10000000000000.00"},
                      AmountCase{99999999999999.99, "100000000000000.00"},
                      AmountCase{1234567890123456789.0, "1234567890123460000.00"},
                      // 16 significant digits ending in an exact 5: the 15-digit step ties to even
                      AmountCase{1234567890123.125, "1234567890123.12"},
                      AmountCase{1234567890123.375, "1234567890123.38"},
                      AmountCase{1e22, "10000000000000000000000.00"}, AmountCase{5e-324, "0.00"}));

// A negative amount that rounds to nothing is shown without a sign: it is the
// amount zero, and later steps use it as zero.
TEST(FormatAmount, NegativeAmountRoundingToZeroHasNoSign) {
    for (double v : {-0.0, -1e-300, -0.001, -0.004999, -0.0049999999999999}) {
        EXPECT_EQ(FormatAmount(v), "0.00") << v;
        double shown = 1;
        char buf[kAmountTextCapacity];
        FormatAmountTo(v, buf, &shown);
        EXPECT_EQ(shown, 0.0);
        EXPECT_FALSE(std::signbit(shown));
    }
    EXPECT_EQ(FormatAmount(-0.005), "-0.01");
}

TEST(FormatAmount, NonFiniteValuesWriteNothing) {
    for (double v :
         {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(FormatAmount(v), "");
    }
}

TEST(FormatAmount, RoundingPastTheLargestDoubleShowsAnInfiniteValue) {
    // 1.7976931348623157e308 becomes 1.79769313486232e308 at 15 digits.
    char buf[kAmountTextCapacity];
    double shown = 0;
    std::size_t n = FormatAmountTo(std::numeric_limits<double>::max(), buf, &shown);
    EXPECT_EQ(std::string(buf, n), "179769313486232" + std::string(294, '0') + ".00");
    EXPECT_TRUE(std::isinf(shown));
}

// Doubles that stress the rounding: neighbours of every x.xx5 boundary,
// ties at the 15th digit, each power of ten, huge, tiny and random bit patterns.
std::vector<double> TrickyAndRandomDoubles() {
    std::mt19937_64 rng(20261212);
    std::vector<double> out;
    auto addAround = [&](double x, int ulps) {
        double lo = x, hi = x;
        out.push_back(x);
        for (int i = 0; i < ulps; ++i) {
            lo = std::nextafter(lo, -HUGE_VAL);
            hi = std::nextafter(hi, HUGE_VAL);
            out.push_back(lo);
            out.push_back(hi);
        }
    };
    std::uniform_int_distribution<int> scaleDist(0, 15);
    for (int i = 0; i < 40000; ++i) {
        // a half-cent boundary c.cc5 at a random size
        std::uint64_t halfCents =
            rng() % static_cast<std::uint64_t>(std::pow(10.0, scaleDist(rng) + 1)) * 10 + 5;
        addAround(static_cast<double>(halfCents) / 1000.0, 2);
    }
    for (int p = -30; p <= 300; ++p) addAround(std::pow(10.0, p), 2);
    for (int i = 0; i < 20000; ++i) {
        // n + k/8 with 16 significant digits ending in 5: a tie at 15 digits
        std::uint64_t n = 1000000000000ULL + rng() % 8000000000000ULL;
        out.push_back(static_cast<double>(n) + 0.125 * static_cast<double>(1 + 2 * (rng() % 4)));
        out.push_back(static_cast<double>(1000000000000000ULL + rng() % 8000000000000000ULL));
    }
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 60000; ++i) {
        // amounts as the calculation makes them: pay over days over hours times hours
        double pay = std::floor(unit(rng) * 5000000) / 100;
        double days = 18 + std::floor(unit(rng) * 500) / 100;
        double hours = std::floor(unit(rng) * 4000) / 100;
        out.push_back(pay / days / 8 * hours * 1.5);
        out.push_back(unit(rng) * std::pow(10.0, scaleDist(rng) - 3));
    }
    for (int i = 0; i < 6000; ++i) {
        std::uint64_t bits = rng();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v)) out.push_back(v);
    }
    out.push_back(std::numeric_limits<double>::max());
    out.push_back(std::numeric_limits<double>::min());
    out.push_back(std::numeric_limits<double>::denorm_min());
    out.push_back(0.001);
    out.push_back(std::nextafter(0.001, 0.0));
    out.push_back(std::nextafter(1e13, 0.0));
    std::size_t n = out.size();
    for (std::size_t i = 0; i < n; ++i) out.push_back(-out[i]);
    return out;
}

TEST(FormatAmount, MatchesTheSlowReferenceOnTrickyAndRandomDoubles) {
    int failures = 0;
    for (double v : TrickyAndRandomDoubles()) {
        std::string expected = testing::SlowAmountReference(v);
        char buf[kAmountTextCapacity];
        double shown = 0;
        std::size_t n = FormatAmountTo(v, buf, &shown);
        std::string got(buf, n);
        if (got != expected) {
            ADD_FAILURE() << "value " << std::hexfloat << v << std::defaultfloat << " (" << v
                          << "): got " << got << ", expected " << expected;
            if (++failures > 20) return;
            continue;
        }
        // The rounded value later steps use is the value of the text.
        double parsed = 0;
        auto r = std::from_chars(got.data(), got.data() + got.size(), parsed);
        if (r.ec == std::errc::result_out_of_range) parsed = std::copysign(HUGE_VAL, v);
        if (shown != parsed) {
            ADD_FAILURE() << "value " << v << ": shown " << shown << " but text " << got;
            if (++failures > 20) return;
        }
    }
}

}  // namespace
}  // namespace lanchou::payroll
