// The whole calculation against a slow model of it: the 21 entry texts (the
// input split at ';', WorkingDays 21.75 when not given) are read with the
// reference number reader, every step is shown with the slow amount reference
// and carried on with the value of its text. Errors must name the same kind
// and entry. Both ways of calling the calculation must agree.
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "ReferenceNumbers.h"
#include "SlowAmountReference.h"
#include "payroll/PayrollCalculator.h"

namespace {

using namespace lanchou;
using namespace lanchou::payroll;
using Kind = CalculationError::Kind;

// The kind and 1-based entry number that CalculateInto's error must also name.
struct ModelError {
    Kind kind;
    int entry;
};

// texts holds the shown results by index: 0 to 2 O1 to O3, 3 A, 4 P, 5 K, 6 L, 7 G, 8 I, 9 F, 10
// R, 11 N.
struct Model {
    std::array<std::string, 12> texts;
    std::optional<ModelError> error;
};

// Blames the entry in t[first..last] with the largest magnitude; on a tie the earlier one is kept.
// Example: t[1] = -5, t[2] = 3, t[3] = 5 gives 1, since 5 is not greater than 5.
int Largest(const double (&t)[22], int first, int last) {
    int best = first;
    for (int i = first; i <= last; ++i)
        if (std::fabs(t[i]) > std::fabs(t[best])) best = i;
    return best;
}

Model Calculate(const std::array<std::string_view, 21>& texts) {
    Model m;
    // t is 1-based so that t[i] is entry i; t[0] stays 0 and is never chosen, because every range
    // starts at 1.
    double t[22] = {};
    for (int i = 0; i < 21; ++i) {
        const LeadingNumber n = fuzz::ReferenceLeadingNumber(texts[std::size_t(i)]);
        if (n.outOfRange) {
            m.error = ModelError{Kind::EntryOutOfRange, i + 1};
            return m;
        }
        t[i + 1] = n.value;
    }
    // Zero working days is checked only after all 21 entries are read, so an out-of-range entry is
    // named first.
    if (t[21] == 0) {
        m.error = ModelError{Kind::ZeroWorkingDays, 21};
        return m;
    }
    // Shows v in result k; false (and the error) when it cannot be shown.
    auto show = [&](double v, int k, double& shown, int first, int last) {
        // Every later step uses the value of the shown text, not the raw double, so the text's
        // rounding flows on. A finite value whose text reads back as infinite is an error too.
        if (std::isfinite(v)) {
            m.texts[std::size_t(k)] = payroll::testing::SlowAmountReference(v);
            shown = fuzz::StrToDouble(m.texts[std::size_t(k)]);
            if (std::isfinite(shown)) return true;
        }
        m.error = ModelError{Kind::ResultOutOfRange, Largest(t, first, last)};
        return false;
    };
    const double S = t[1] + t[2] + t[3];
    double F, O1, O2, O3, A, P, K, L, G, I, R = 0, N;
    if (!std::isfinite(S)) {
        m.error = ModelError{Kind::ResultOutOfRange, Largest(t, 1, 3)};
        return m;
    }
    if (!show(S * 0.05, 9, F, 1, 3)) return m;
    // Hourly rate: S / working days / 8. Example: S = 8700 and t[21] = 21.75 give 400 / 8 = 50. An
    // infinite rate is blamed on working days when their magnitude is below 1, otherwise on the
    // largest pay entry.
    const double H = (S / t[21]) / 8;
    if (!std::isfinite(H)) {
        m.error = ModelError{Kind::ResultOutOfRange, std::fabs(t[21]) < 1 ? 21 : Largest(t, 1, 3)};
        return m;
    }
    // Example: with H = 50 and t[12] = 2, O1 = 2 * 50 * 1.5 = 150.
    if (!show((t[12] * H) * 1.5, 0, O1, 12, 12)) return m;
    if (!show((t[13] * H) * 2, 1, O2, 13, 13)) return m;
    if (!show((t[14] * H) * 3, 2, O3, 14, 14)) return m;
    if (!show((t[15] * 8) * H, 3, A, 15, 15)) return m;
    if (!show((t[16] * 8) * H, 4, P, 16, 16)) return m;
    const double M = H * (t[17] * 8);
    if (!show(M - M * 0.7, 5, K, 17, 17)) return m;
    if (!show(H * t[18], 6, L, 18, 18)) return m;
    // Gross adds the raw entries but uses the shown values of O1 to O3, A, P, K and L.
    const double gross = t[1] + t[2] + t[3] + t[4] + t[5] + t[6] + t[7] + t[8] + t[9] + t[10] +
                         t[11] + O1 + O2 + O3 - A - P - K - L - t[19] - t[20];
    if (!show(gross, 7, G, 1, 20)) return m;
    if (!show(S * 0.08, 8, I, 1, 3)) return m;
    const double Y = G - I;
    if (!std::isfinite(Y)) {
        m.error = ModelError{Kind::ResultOutOfRange, Largest(t, 1, 20)};
        return m;
    }
    // At or below 3500 the tax text is "0" without passing through show, and R keeps 0.
    if (Y <= 3500) {
        m.texts[10] = "0";
    } else {
        const double X = Y - 3500;
        static const double kUpTo[] = {500, 2000, 5000, 20000, 40000, 60000, 80000, 100000};
        static const double kRate[] = {0.05, 0.10, 0.15, 0.20, 0.25, 0.30, 0.35, 0.40, 0.45};
        static const double kQuick[] = {0, 25, 125, 375, 1375, 3375, 6375, 10375, 15375};
        std::size_t row = 0;
        while (row < 8 && X > kUpTo[row]) ++row;
        if (!show(X * kRate[row] - kQuick[row], 10, R, 1, 20)) return m;
    }
    // Even when this last step fails it has already set m.error, so m is returned either way.
    show(G - I - R - F, 11, N, 1, 20);
    return m;
}

// The results as CalculateInto hands them over.
class Texts : public ResultSink {
public:
    // Each field writes into its own buffer of kAmountTextCapacity chars; filled copies only the
    // reported length.
    char* room(std::size_t field) override { return rooms_[field].data(); }
    void filled(std::size_t field, std::size_t length) override {
        texts[field].assign(rooms_[field].data(), length);
    }
    std::array<std::string, 12> texts;

private:
    std::array<std::array<char, kAmountTextCapacity>, 12> rooms_{};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::array<std::string_view, 21> texts{};
    // The default stays only when the input has fewer than 21 pieces; an empty 21st piece replaces
    // it and gives zero working days.
    texts[20] = "21.75";
    std::size_t at = 0;
    // Example: "1;" gives texts[0] = "1" and texts[1] = "", since at may equal the size once;
    // after that at passes the size and the loop stops.
    for (std::size_t i = 0; i < 21 && at <= input.size(); ++i) {
        const std::size_t end = std::min(input.find(';', at), input.size());
        texts[i] = input.substr(at, end - at);
        at = end + 1;
    }

    const Model want = Calculate(texts);
    Texts sink;
    const std::optional<CalculationError> error = CalculateInto(texts, sink);
    const std::array<std::string, 12>& got = sink.texts;
    FUZZ_CHECK(error.has_value() == want.error.has_value(), "\"%.*s\": error %d, model %d",
               int(size), input.data(), error.has_value(), want.error.has_value());
    if (error) {
        FUZZ_CHECK(error->kind == want.error->kind && error->entry == want.error->entry,
                   "\"%.*s\": error kind %d entry %d, model kind %d entry %d", int(size),
                   input.data(), int(error->kind), error->entry, int(want.error->kind),
                   want.error->entry);
        FUZZ_CHECK(!error->message.empty(), "empty message");
    } else {
        for (std::size_t k = 0; k < 12; ++k)
            FUZZ_CHECK(got[k] == want.texts[k], "\"%.*s\": result %zu is %s, model %s", int(size),
                       input.data(), k, got[k].c_str(), want.texts[k].c_str());
    }

    // The window's way in gives the same.
    PayrollInputs inputs;
    // The member pointers in kInputFields copy the same 21 texts, default included, into the
    // window's record.
    for (std::size_t i = 0; i < 21; ++i) inputs.*kInputFields[i].member = std::string(texts[i]);
    const PayrollOutcome viaInputs = CalculatePayroll(inputs);
    // The window's way in is checked only against CalculateInto's outcome and texts, not against
    // the model's error kind.
    FUZZ_CHECK(viaInputs.ok() == !error, "the ways in disagree");
    if (!error)
        for (std::size_t k = 0; k < 12; ++k)
            FUZZ_CHECK(viaInputs.results.*kResultFields[k].member == got[k],
                       "result %zu differs between the ways in", k);
    return 0;
}
