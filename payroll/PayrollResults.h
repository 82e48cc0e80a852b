/*
 * Holds the 12 result texts and a table linking each to its name, caption and result-label number.
 * The calculator writes them by index in kResultFields order, and then copies them into this
 * struct through the member pointers.
 */
#pragma once

#include <array>
#include <string>

namespace lanchou::payroll {

// The 12 result texts, as the result fields show them.
struct PayrollResults {
    // The order must match the Result enum in the calculator, which indexes both ResultTexts and
    // kResultFields.
    std::string WeekdayOvertimePay;
    std::string WeekendOvertimePay;
    std::string HolidayOvertimePay;
    std::string AbsenceDeduction;
    std::string PersonalLeaveDeduction;
    std::string SickLeaveDeduction;
    std::string LateEarlyDeduction;
    std::string GrossPayable;
    std::string SocialInsurance;
    std::string HousingFund;
    std::string IncomeTax;
    std::string NetPay;
};

struct ResultField {
    std::string PayrollResults::*member;
    const char* name;     // field name, e.g. "GrossPayable"
    const char* caption;  // row or caption on the window, e.g. "应付总额"
    // Runs 34 to 45 in table order.
    int control;          // n of the result field `Labeln`
};

// The first seven captions repeat those of entries 12 to 18, the row each result stands on.
inline constexpr std::array<ResultField, 12> kResultFields{{
    {&PayrollResults::WeekdayOvertimePay, "WeekdayOvertimePay", "平时加班", 34},
    {&PayrollResults::WeekendOvertimePay, "WeekendOvertimePay", "周六日加班", 35},
    {&PayrollResults::HolidayOvertimePay, "HolidayOvertimePay", "法定节假日加班", 36},
    {&PayrollResults::AbsenceDeduction, "AbsenceDeduction", "旷工天数", 37},
    {&PayrollResults::PersonalLeaveDeduction, "PersonalLeaveDeduction", "事假天数", 38},
    {&PayrollResults::SickLeaveDeduction, "SickLeaveDeduction", "病假天数", 39},
    {&PayrollResults::LateEarlyDeduction, "LateEarlyDeduction", "迟到早退时数", 40},
    {&PayrollResults::GrossPayable, "GrossPayable", "应付总额", 41},
    {&PayrollResults::SocialInsurance, "SocialInsurance", "社保代缴", 42},
    {&PayrollResults::HousingFund, "HousingFund", "住房公积金", 43},
    {&PayrollResults::IncomeTax, "IncomeTax", "个人所得税", 44},
    {&PayrollResults::NetPay, "NetPay", "实发薪资", 45},
}};

}  // namespace lanchou::payroll
