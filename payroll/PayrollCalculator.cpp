#include "payroll/PayrollCalculator.h"

namespace lanchou {

double ParseLeadingNumber(std::string_view) { return 0; }
std::string FormatAmount(double) { return "0.00"; }
PayrollOutcome CalculatePayroll(const PayrollInputs&) { return {}; }

}  // namespace lanchou
