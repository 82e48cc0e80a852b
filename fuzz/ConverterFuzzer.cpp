// The converter's number texts: the strict decimal reader against a reference
// (grammar by hand, strtod for the value), and the general number form of the
// input's first eight bytes taken as a double, checked for what it promises.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "ReferenceNumbers.h"
#include "converter/NumberText.h"

namespace {

using lanchou::converter::FormatGeneral;
using lanchou::converter::ReadDecimal;

// Digits, at most one point not at the end, no trailing zeros after it; then
// optionally E, a sign and at least two digits.
bool IsGeneralForm(const std::string& t) {
    std::size_t i = t[0] == '-' ? 1 : 0;
    const std::size_t e = t.find('E');
    const std::string mantissa = t.substr(i, e == std::string::npos ? std::string::npos : e - i);
    if (mantissa.empty() || mantissa.find_first_not_of("0123456789.") != std::string::npos)
        return false;
    const std::size_t point = mantissa.find('.');
    if (point != std::string::npos) {
        if (point == 0 || point + 1 == mantissa.size() || mantissa.back() == '0') return false;
        if (mantissa.find('.', point + 1) != std::string::npos) return false;
    }
    if (e == std::string::npos) return true;
    const std::string exponent = t.substr(e + 1);
    return exponent.size() >= 3 && (exponent[0] == '+' || exponent[0] == '-') &&
           exponent.find_first_not_of("0123456789", 1) == std::string::npos;
}

void CheckGeneral(double v) {
    const std::string t = FormatGeneral(v);
    if (std::isnan(v)) {
        FUZZ_CHECK(t == "NaN", "NaN gave %s", t.c_str());
        return;
    }
    if (std::isinf(v)) {
        FUZZ_CHECK(t == (v > 0 ? "Infinity" : "-Infinity"), "%g gave %s", v, t.c_str());
        return;
    }
    FUZZ_CHECK(IsGeneralForm(t), "%a gave %s", v, t.c_str());
    // The value shown is the value rounded to 15 significant digits.
    char rounded[64];
    std::snprintf(rounded, sizeof rounded, "%.14e", v);
    const double want = lanchou::fuzz::StrToDouble(rounded);
    const double shown = lanchou::fuzz::StrToDouble(t);
    FUZZ_CHECK(shown == want, "%a gave %s, want the value of %s", v, t.c_str(), rounded);
    FUZZ_CHECK(v != 0 || t == "0", "zero gave %s", t.c_str());
    // Without an exponent the text reads back through the strict reader.
    if (t.find('E') == std::string::npos) {
        const std::optional<double> back = ReadDecimal(t);
        FUZZ_CHECK(back && *back == shown, "%s does not read back", t.c_str());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<double> got = ReadDecimal(text);
    const std::optional<double> want = lanchou::fuzz::ReferenceReadDecimal(text);
    FUZZ_CHECK(got.has_value() == want.has_value() && (!got || *got == *want),
               "\"%.*s\": got %s%a, want %s%a", int(size), text.data(), got ? "" : "nothing ",
               got.value_or(0), want ? "" : "nothing ", want.value_or(0));
    if (got) CheckGeneral(*got);
    if (size >= 8) {
        double bits;
        std::memcpy(&bits, data, sizeof bits);
        CheckGeneral(bits);
    }
    return 0;
}
