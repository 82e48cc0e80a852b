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

// The payroll window's calculation on its 21 entry texts: the 12 result
// texts, or why they cannot be computed.
PayrollOutcome CalculatePayroll(const PayrollInputs& inputs);

// Where the calculation puts each result text as it is worked out; `field`
// indexes kResultFields. The text is written straight into the room the
// sink gives, so a caller with storage of its own copies nothing.
class ResultSink {
public:
    // Room for the text of `field`: kAmountTextCapacity characters.
    virtual char* room(std::size_t field) = 0;
    // The text of `field` now fills the first `length` characters of its room.
    virtual void filled(std::size_t field, std::size_t length) = 0;

protected:
    ~ResultSink() = default;
};

// The calculation underneath CalculatePayroll, for the batch tool: the 21
// entry texts in field order wherever the caller holds them, the results to
// the caller's own storage, nothing copied on the way. Returns why the row
// cannot be computed, or nothing.
std::optional<CalculationError> CalculateInto(const std::array<std::string_view, 21>& texts,
                                              ResultSink& sink);

}  // namespace lanchou::payroll
