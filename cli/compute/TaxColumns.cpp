/*
 * Holds the English name and caption of every tax input and working column in two constant tables
 * whose rows follow the order of TaxColumns::Input and Working, so an enum value indexes its row
 * directly. inputNamed() and workingNamed() share Named(). It strips the heading with
 * HeaderMatcher::bareHeading, then compares the result with each caption exactly and with each
 * English name through isFieldName.
 */
#include "cli/compute/TaxColumns.h"

namespace lanchou::cli {
namespace {

// English names are kept apart from the window's own (Bonus, HousingFund,
// OtherDeductions), so no heading can name two things.
constexpr std::array<TaxColumns::Column, TaxColumns::kInputCount> kInputs{{
    {"EmployeeId", "工号"},
    {"Name", "姓名"},
    {"Month", "月份"},
    {"PensionInsurance", "养老保险"},
    {"MedicalInsurance", "医疗保险"},
    {"UnemploymentInsurance", "失业保险"},
    {"HousingFundContribution", "公积金"},
    {"TaxFreeIncome", "免税收入"},
    {"ChildrenEducation", "子女教育"},
    {"ContinuingEducation", "继续教育"},
    {"HousingLoanInterest", "住房贷款利息"},
    {"HousingRent", "住房租金"},
    {"ElderlySupport", "赡养老人"},
    {"InfantCare", "婴幼儿照护"},
    {"SpecialAdditionalDeductions", "专项附加扣除"},
    {"OtherLegalDeductions", "其他扣除"},
    {"TaxRelief", "减免税额"},
    {"YearlyBasicDeduction", "按年减除"},
    {"FirstWagesThisYear", "首次取得工资"},
    {"AnnualBonus", "全年一次性奖金"},
    {"BonusTaxation", "奖金计税"},
}};

// A new working column needs its enum value and its row at the same place, or every later index
// names the wrong column.
constexpr std::array<TaxColumns::Column, TaxColumns::kWorkingCount> kWorking{{
    {"CumulativeIncome", "累计收入"},
    {"CumulativeTaxFreeIncome", "累计免税收入"},
    {"CumulativeBasicDeduction", "累计减除费用"},
    {"CumulativeSpecialDeductions", "累计专项扣除"},
    {"CumulativeSpecialAdditionalDeductions", "累计专项附加扣除"},
    {"CumulativeOtherDeductions", "累计其他扣除"},
    {"CumulativeTaxableIncome", "累计应纳税所得额"},
    {"TaxRate", "税率"},
    {"QuickDeduction", "速算扣除数"},
    {"CumulativeTaxPayable", "累计应纳税额"},
    {"CumulativeTaxRelief", "累计减免税额"},
    {"CumulativeTaxWithheld", "累计已预扣税额"},
    {"AnnualBonusTax", "年终奖个税"},
    {"AnnualBonusNet", "年终奖实发"},
}};

// The first row in table order that matches wins, caption or name.
template <std::size_t N>
std::size_t Named(const std::array<TaxColumns::Column, N>& columns, std::string_view heading) {
    const std::string_view bare = HeaderMatcher::bareHeading(heading);
    for (std::size_t i = 0; i < N; ++i) {
        if (bare == columns[i].caption || HeaderMatcher::isFieldName(bare, columns[i].name))
            return i;
    }
    // N, one past the last index, means no column matched; callers compare with kInputCount or
    // kWorkingCount.
    return N;
}

}  // namespace

// Returns the namespace-scope constant table itself, valid for the whole run.
const std::array<TaxColumns::Column, TaxColumns::kInputCount>& TaxColumns::inputs() {
    return kInputs;
}

const std::array<TaxColumns::Column, TaxColumns::kWorkingCount>& TaxColumns::working() {
    return kWorking;
}

std::size_t TaxColumns::inputNamed(std::string_view heading) { return Named(kInputs, heading); }

std::size_t TaxColumns::workingNamed(std::string_view heading) { return Named(kWorking, heading); }

}  // namespace lanchou::cli
