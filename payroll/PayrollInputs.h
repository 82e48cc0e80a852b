/*
 * Holds the 21 entry texts and a table tying each to its name, caption and entry-field number.
 * Callers walk kInputFields and use its member pointer to read or fill the struct in field order.
 */
#pragma once

#include <array>
#include <string>

namespace lanchou::payroll {

// The 21 entry texts of the payroll window, exactly as the fields hold them.
struct PayrollInputs {
    // Entries 1 to 3 form the base from which the hourly rate, 8% social insurance and 5% housing
    // fund are derived.
    std::string BasicSalary;
    std::string HousingAllowance;
    std::string AssessedPostAllowance;
    // Entries 4 to 11 are only added to the gross.
    std::string DutyAllowance;
    std::string RegionalAllowance;
    std::string PostAllowance;
    std::string OffsiteRentAllowance;
    std::string LodgingAllowance;
    std::string MealAllowance;
    std::string Bonus;
    std::string OtherAdditions;
    // Entries 12 to 14 are hours, paid at 1.5, 2 and 3 times the hourly rate.
    std::string WeekdayOvertimeHours;
    std::string WeekendOvertimeHours;
    std::string HolidayOvertimeHours;
    // Entries 15 to 17 are days of 8 hours; sick leave deducts only 30% of their pay.
    std::string AbsenceDays;
    std::string PersonalLeaveDays;
    std::string SickLeaveDays;
    // Multiplied by the hourly rate directly.
    std::string LateEarlyHours;
    // Entries 19 and 20 come straight off the gross.
    std::string LodgingServiceFee;
    std::string OtherDeductions;
    // The window's field starts at 21.75; a fresh record matches it.
    std::string WorkingDays = "21.75";
};

struct InputField {
    std::string PayrollInputs::*member;
    const char* name;     // field name, e.g. "BasicSalary"
    const char* caption;  // caption beside the entry field, e.g. "基本薪资"
    // Equals the field number in this table, and the window uses it to index its entry fields.
    int control;          // n of the entry field `Textn`
};

// In reading order, field 1 to field 21.
inline constexpr std::array<InputField, 21> kInputFields{{
    {&PayrollInputs::BasicSalary, "BasicSalary", "基本薪资", 1},
    {&PayrollInputs::HousingAllowance, "HousingAllowance", "应付房补", 2},
    {&PayrollInputs::AssessedPostAllowance, "AssessedPostAllowance", "考核岗位津贴", 3},
    {&PayrollInputs::DutyAllowance, "DutyAllowance", "职务津贴", 4},
    {&PayrollInputs::RegionalAllowance, "RegionalAllowance", "地区津贴", 5},
    {&PayrollInputs::PostAllowance, "PostAllowance", "岗位津贴", 6},
    {&PayrollInputs::OffsiteRentAllowance, "OffsiteRentAllowance", "外租津贴", 7},
    {&PayrollInputs::LodgingAllowance, "LodgingAllowance", "住宿津贴", 8},
    {&PayrollInputs::MealAllowance, "MealAllowance", "伙食津贴", 9},
    {&PayrollInputs::Bonus, "Bonus", "奖金", 10},
    {&PayrollInputs::OtherAdditions, "OtherAdditions", "补项", 11},
    {&PayrollInputs::WeekdayOvertimeHours, "WeekdayOvertimeHours", "平时加班", 12},
    {&PayrollInputs::WeekendOvertimeHours, "WeekendOvertimeHours", "周六日加班", 13},
    {&PayrollInputs::HolidayOvertimeHours, "HolidayOvertimeHours", "法定节假日加班", 14},
    {&PayrollInputs::AbsenceDays, "AbsenceDays", "旷工天数", 15},
    {&PayrollInputs::PersonalLeaveDays, "PersonalLeaveDays", "事假天数", 16},
    {&PayrollInputs::SickLeaveDays, "SickLeaveDays", "病假天数", 17},
    {&PayrollInputs::LateEarlyHours, "LateEarlyHours", "迟到早退时数", 18},
    {&PayrollInputs::LodgingServiceFee, "LodgingServiceFee", "住宿服务费", 19},
    {&PayrollInputs::OtherDeductions, "OtherDeductions", "其他减项", 20},
    {&PayrollInputs::WorkingDays, "WorkingDays", "实际工作天数", 21},
}};

}  // namespace lanchou::payroll
