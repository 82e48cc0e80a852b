// The lenient entry reader and the "0.00" amount format, each against a slow
// reference: the input is read as an entry text, and the value read, as well
// as the input's first eight bytes taken as a double, is formatted.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "ReferenceNumbers.h"
#include "SlowAmountReference.h"
#include "payroll/AmountFormat.h"
#include "payroll/LeadingNumber.h"

namespace {

using namespace lanchou;
using namespace lanchou::payroll;

void CheckAmount(double v) {
    char buf[kAmountTextCapacity];
    double shown = 0;
    const std::size_t n = FormatAmountTo(v, buf, &shown);
    if (!std::isfinite(v)) {
        FUZZ_CHECK(n == 0, "non-finite %g wrote %zu chars", v, n);
        return;
    }
    const std::string got(buf, n);
    const std::string want = payroll::testing::SlowAmountReference(v);
    FUZZ_CHECK(got == want, "%a: got %s, want %s", v, got.c_str(), want.c_str());
    // Later steps work with the value of the text.
    const double parsed = fuzz::StrToDouble(want);
    FUZZ_CHECK(shown == parsed || (std::isinf(shown) && std::isinf(parsed) &&
                                   std::signbit(shown) == std::signbit(parsed)),
               "%a: shown %a, text %s", v, shown, want.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const LeadingNumber got = ReadLeadingNumber(text);
    const LeadingNumber want = fuzz::ReferenceLeadingNumber(text);
    FUZZ_CHECK(got.outOfRange == want.outOfRange && got.value == want.value &&
                   std::signbit(got.value) == std::signbit(want.value),
               "\"%.*s\": got %a%s, want %a%s", int(size), text.data(), got.value,
               got.outOfRange ? " (out of range)" : "", want.value,
               want.outOfRange ? " (out of range)" : "");
    if (!got.outOfRange) CheckAmount(got.value);
    if (size >= 8) {
        double bits;
        std::memcpy(&bits, data, sizeof bits);
        CheckAmount(bits);
    }
    return 0;
}
