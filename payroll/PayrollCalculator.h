#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "payroll/AmountFormat.h"
#include "payroll/PayrollInputs.h"
#include "payroll/PayrollResults.h"

namespace lanchou::payroll {

// Why a calculation could not be carried out.
struct CalculationError {
    enum class Kind {
        ZeroWorkingDays,   // WorkingDays reads as 0: no hourly rate
        EntryOutOfRange,   // an entry reads beyond the double range
        ResultOutOfRange,  // a step leaves the double range
    };
    Kind kind;
    int entry;            // 1..21: the entry to fix; 0 when no single entry is to blame
    std::string message;  // Chinese, ready for a message box
};

struct PayrollOutcome {
    PayrollResults results;  // meaningful only when ok()
    std::optional<CalculationError> error;
    bool ok() const { return !error.has_value(); }
};

// Lenient leading-number reading of one entry text (blanks removed, &H/&O,
// E or D exponents, "." only); text that is not a number reads as 0.
double ParseLeadingNumber(std::string_view text);

// The "0.00" amount text: 15 significant digits first, then two places with
// a 5 going away from zero.
std::string FormatAmount(double value);

PayrollOutcome CalculatePayroll(const PayrollInputs& inputs);

// The same calculation on the 21 entry texts in field order (kInputFields),
// for callers that hold the texts elsewhere and want to avoid copying them.
PayrollOutcome CalculatePayroll(const std::array<std::string_view, 21>& texts);

// The 12 result texts in fixed storage, in the order of kResultFields, for
// callers that calculate many months and would rather not build strings.
struct ResultTexts {
    std::array<std::array<char, kAmountTextCapacity>, 12> text;
    std::array<std::size_t, 12> size{};
    std::string_view operator[](std::size_t i) const { return {text[i].data(), size[i]}; }
};

// Fills `out` and returns nothing, or returns why it could not.
std::optional<CalculationError> CalculatePayroll(const std::array<std::string_view, 21>& texts,
                                                 ResultTexts& out);

}  // namespace lanchou::payroll
