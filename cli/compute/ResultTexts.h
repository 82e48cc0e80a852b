#pragma once

#include <array>
#include <string_view>

#include "payroll/AmountFormat.h"
#include "payroll/PayrollCalculator.h"

namespace lanchou::cli {

// The 12 result texts of one row in fixed storage, in the order of
// kResultFields: a batch of a million rows makes no string for any of them.
class ResultTexts final : public payroll::ResultSink {
public:
    char* room(std::size_t field) override { return text_[field].data(); }
    void filled(std::size_t field, std::size_t length) override { size_[field] = length; }
    std::string_view operator[](std::size_t i) const { return {text_[i].data(), size_[i]}; }

private:
    std::array<std::array<char, payroll::kAmountTextCapacity>, 12> text_;
    std::array<std::size_t, 12> size_{};
};

}  // namespace lanchou::cli
