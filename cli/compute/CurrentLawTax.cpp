/*
 * Withholds income tax under the 2019 cumulative rules for each employee row, after the window's
 * results are filled in. header must run first: it maps input captions to columns, insists on an
 * employee id or name, and decides how many working headings to show. row then reads the
 * deductions, flags and month, checks the month against the employee's last one in EmployeeYears,
 * and withholds through CumulativeWithholding. It rewrites the social insurance, housing fund, tax
 * and net pay results and fills the working cells. Each employee's year state carries over between
 * rows, and from earlier sources held in years_.
 */
#include "cli/compute/CurrentLawTax.h"

#include <charconv>
#include <cstring>

#include "cli/diag/BatchError.h"
#include "cli/diag/CellReference.h"
#include "cli/diag/Messages.h"
#include "taxlaw/CumulativeWithholding.h"

namespace lanchou::cli {
namespace {

using taxlaw::Fen;
using C = TaxColumns;

// Indices into the window's twelve results that this tax reads or overwrites.
constexpr std::size_t kGross = 7, kSocialInsurance = 8, kHousingFund = 9, kTax = 10, kNet = 11;

// The first three add up to social insurance; the fourth is the housing fund.
constexpr C::Input kContributions[] = {C::Pension, C::Medical, C::Unemployment, C::HousingFund};
// Their sum stands for the special additional deduction when no total column is filled.
constexpr C::Input kAdditionalParts[] = {C::ChildrenEducation,   C::ContinuingEducation,
                                         C::HousingLoanInterest, C::HousingRent,
                                         C::ElderlySupport,      C::InfantCare};

// Zero-padded year and month; for example, 2026 and 3 give "2026-03".
std::string MonthText(int year, int month) { return Format("%04d-%02d", year, month); }

// Writes the fen amount into the result's own buffer and records its length, so no string is built
// per row.
void Put(ResultTexts& results, std::size_t field, Fen fen) {
    results.filled(field, FenText::write(fen, results.room(field)));
}

}  // namespace

CurrentLawTax::CurrentLawTax(EmployeeYears& years, std::FILE* diagnostics,
                             TaxCellReader::YearMonth undated)
    : years_(years), diagnostics_(diagnostics), undated_(undated) {
    // -1 marks an input that no column holds.
    columnOf_.fill(-1);
}

void CurrentLawTax::report(long line, const std::string& message) {
    if (progress_) progress_->clear();
    std::fprintf(diagnostics_, "lanchou-batch: %s:%ld: %s\n", inputName_.c_str(), line,
                 message.c_str());
}

std::string CurrentLawTax::cellName(std::size_t input, long line) const {
    return Format(Tr("cell %s (%s)"), CellReference(std::size_t(columnOf_[input]), line).c_str(),
                  C::inputs()[input].caption);
}

void CurrentLawTax::header(std::span<const std::string_view> cells, HeaderStyle style,
                           const std::string& inputName, long line) {
    inputName_ = inputName;
    // Entries updated from this input remember this source, so later messages can name the file
    // and line of an employee's last month.
    source_ = years_.source(inputName);
    for (std::size_t c = 0; c < cells.size(); ++c) {
        // Captions naming no tax input are skipped. A second column for one input stops the job,
        // and both columns are named counted from 1.
        const std::size_t in = C::inputNamed(cells[c]);
        if (in == C::kInputCount) continue;
        if (columnOf_[in] >= 0) {
            throw BatchError(Format(Tr("%s:%ld: columns %d and %zu both hold %s (%s)"),
                                    inputName.c_str(), line, columnOf_[in] + 1, c + 1,
                                    C::inputs()[in].name, C::inputs()[in].caption));
        }
        columnOf_[in] = int(c);
    }
    if (columnOf_[C::EmployeeId] < 0 && columnOf_[C::Name] < 0) {
        throw BatchError(Format(Tr("%s:%ld: --tax 2019 needs a column 工号 (EmployeeId) or 姓名 "
                                   "(Name) to tell the employees apart"),
                                inputName.c_str(), line));
    }
    if (columnOf_[C::Month] < 0) {
        // When years_ already holds employees, month order is checked against them, so a month
        // column is required. Without earlier entries, every row takes the undated month and one
        // warning is counted.
        if (years_.size() > 0) {
            throw BatchError(Format(Tr("%s:%ld: with --previous the table needs a column 月份 "
                                       "(Month) to say which month each row is"),
                                    inputName.c_str(), line));
        }
        ++warnings_;
        report(line, Format(Tr("no column 月份 (Month): each row is taken as the employee's "
                               "first month of the tax year, %s"),
                            MonthText(undated_.year, undated_.month).c_str()));
    }
    // Bonus working columns appear only when an annual bonus column exists. Otherwise the headings
    // stop before BonusTax and everything after it.
    const std::size_t width = columnOf_[C::AnnualBonus] >= 0 ? C::kWorkingCount : C::BonusTax;
    headings_.clear();
    for (std::size_t w = 0; w < width; ++w) headings_.push_back(C::heading(C::Working(w), style));
}

bool CurrentLawTax::usesColumn(std::size_t column) const {
    for (int c : columnOf_)
        if (c == int(column)) return true;
    return false;
}

bool CurrentLawTax::row(const CsvRecord& record, ResultTexts& results) {
    const long line = record.line;
    // A missing column or a short record gives an empty text.
    auto cell = [&](std::size_t input) -> std::string_view {
        const int c = columnOf_[input];
        return c >= 0 && std::size_t(c) < record.cells.size() ? record.cells[std::size_t(c)]
                                                              : std::string_view();
    };
    auto kind = [&](std::size_t input) {
        const int c = columnOf_[input];
        // Inputs without cell facts, such as a CSV record, count as text.
        return c >= 0 && std::size_t(c) < record.facts.size() ? record.facts[std::size_t(c)].kind
                                                              : CellKind::Text;
    };
    bool ok = true;
    // A deduction's amount, or a message and nothing.
    auto deduction = [&](std::size_t input) -> Fen {
        const std::string_view text = cell(input);
        const auto v = TaxCellReader::amount(text, kind(input), taxlaw::kMaxMonthAmount);
        if (!v) {
            report(line, Format(Tr("%s: \u201C%s\u201D is not an amount in yuan and fen; the row "
                                   "is not computed"),
                                cellName(input, line).c_str(), std::string(text).c_str()));
            ok = false;
            return 0;
        }
        if (*v < 0) {
            report(line, Format(Tr("%s: %s is negative; a deduction cannot be, so the row is not "
                                   "computed"),
                                cellName(input, line).c_str(), FenText::text(*v).c_str()));
            ok = false;
            return 0;
        }
        return *v;
    };
    // `expected` is looked up only when needed: a catalogue lookup per row
    // would cost more than the rest of the row's tax.
    auto flag = [&](std::size_t input, auto read, const char* expected) {
        const auto v = read(cell(input));
        if (!v) {
            report(line, Format(Tr("%s: \u201C%s\u201D is not %s; the row is not computed"),
                                cellName(input, line).c_str(), std::string(cell(input)).c_str(),
                                Tr(expected)));
            ok = false;
        }
        return v.value_or(false);
    };

    // The employee id identifies the employee when its column exists; otherwise the name does.
    const std::string_view key = cell(columnOf_[C::EmployeeId] >= 0 ? C::EmployeeId : C::Name);
    if (TaxCellReader::blank(key)) {
        report(
            line,
            Format(Tr("the row names no employee (%s); the row is not computed"),
                   C::inputs()[columnOf_[C::EmployeeId] >= 0 ? C::EmployeeId : C::Name].caption));
        ok = false;
    }
    TaxCellReader::YearMonth when = undated_;
    if (columnOf_[C::Month] >= 0) {
        if (const auto m = TaxCellReader::month(cell(C::Month))) {
            when = *m;
        } else {
            report(line,
                   Format(Tr("%s: \u201C%s\u201D is not a month (2026-03, 2026/3, "
                             "2026年3月 or a date); the row is not computed"),
                          cellName(C::Month, line).c_str(), std::string(cell(C::Month)).c_str()));
            ok = false;
        }
    }

    taxlaw::MonthInput in;
    in.year = when.year;
    in.month = when.month;
    Fen contribution[4] = {};
    bool given = false;
    for (std::size_t i = 0; i < 4; ++i) {
        // If any contribution cell is filled, the four cells replace the window's social insurance
        // and housing fund figures.
        given = given || !TaxCellReader::blank(cell(kContributions[i]));
        contribution[i] = deduction(kContributions[i]);
    }
    in.taxFree = deduction(C::TaxFree);
    Fen parts = 0;
    bool anyPart = false;
    for (C::Input p : kAdditionalParts) {
        anyPart = anyPart || !TaxCellReader::blank(cell(p));
        parts += deduction(p);
    }
    in.specialAdditional = parts;
    // A given total wins over the parts. When parts are given as well, the total must equal their
    // sum: parts 1000.00 and 2000.00 with a total of 3000.00 pass, while a total of 2500.00 is
    // refused.
    if (!TaxCellReader::blank(cell(C::SpecialAdditional))) {
        const Fen total = deduction(C::SpecialAdditional);
        if (ok && anyPart && total != parts) {
            report(line, Format(Tr("%s: %s is not the sum of the deductions beside it (%s); the "
                                   "row is not computed"),
                                cellName(C::SpecialAdditional, line).c_str(),
                                FenText::text(total).c_str(), FenText::text(parts).c_str()));
            ok = false;
        }
        in.specialAdditional = total;
    }
    in.other = deduction(C::OtherDeductions);
    in.relief = deduction(C::Relief);
    in.annualBonus = deduction(C::AnnualBonus);
    in.wholeYearDeduction = flag(C::YearlyDeduction, TaxCellReader::yesNo, LANCHOU_N_("yes or no"));
    in.firstWages = flag(C::FirstWages, TaxCellReader::yesNo, LANCHOU_N_("yes or no"));
    in.mergeBonus =
        flag(C::BonusTaxation, TaxCellReader::mergeBonus, LANCHOU_N_("合并 (merge) or blank"));

    // The window's amounts are exact in fen as shown.
    Fen window[3] = {};
    // Reads the window's gross pay, social insurance and housing fund as exact fen. This is
    // skipped once the row is already refused.
    for (std::size_t i = 0; i < 3 && ok; ++i) {
        const auto v =
            TaxCellReader::amount(results[kGross + i], CellKind::Text, taxlaw::kMaxMonthAmount);
        if (!v) {
            report(line,
                   Format(Tr("%s %s is beyond what the 2019 rules take; the row is not "
                             "computed"),
                          HeaderMatcher::resultHeading(kGross + i, HeaderStyle::Captions).data(),
                          std::string(results[kGross + i]).c_str()));
            ok = false;
        } else {
            window[i] = *v;
        }
    }
    // Every problem found so far has been reported; the employee's state is untouched.
    if (!ok) return false;

    const Fen gross = window[0];
    const Fen socialInsurance =
        given ? contribution[0] + contribution[1] + contribution[2] : window[1];
    const Fen housingFund = given ? contribution[3] : window[2];
    in.income = gross;
    in.special = socialInsurance + housingFund;

    // Null for an employee not yet seen in this input or in an earlier source.
    EmployeeYears::Entry* entry = years_.find(key);
    if (entry) {
        const TaxCellReader::YearMonth had{entry->state.year, entry->state.month};
        // An employee's months must rise strictly. A repeated or earlier month refuses the row
        // before any state changes. Its source is named as a line of this input, or as file and
        // line of another.
        if (had >= when) {
            const std::string where =
                years_.sourceName(entry->source) == inputName_
                    ? Format(Tr("line %ld"), entry->line)
                    : Format("%s:%ld", years_.sourceName(entry->source).c_str(), entry->line);
            if (had == when) {
                report(line, Format(Tr("%s: month %s repeats the month of %s; the row is not "
                                       "computed"),
                                    std::string(key).c_str(),
                                    MonthText(when.year, when.month).c_str(), where.c_str()));
            } else {
                report(line,
                       Format(Tr("%s: month %s goes back before %s of %s; an employee's "
                                 "months must come in order, so the row is not computed"),
                              std::string(key).c_str(), MonthText(when.year, when.month).c_str(),
                              MonthText(had.year, had.month).c_str(), where.c_str()));
            }
            return false;
        }
    }
    const taxlaw::YearState before = entry ? entry->state : taxlaw::YearState{};
    // Checked before withholding, so a bad month or amount leaves the state untouched.
    switch (taxlaw::CumulativeWithholding::check(before, in)) {
        case taxlaw::MonthProblem::None:
            break;
        case taxlaw::MonthProblem::MonthOutOfRange:
            report(line, Format(Tr("month %s: the 2019 rules apply from January 2019; the row is "
                                   "not computed"),
                                MonthText(when.year, when.month).c_str()));
            return false;
        default:
            report(line, Tr("an amount of the row is beyond what the 2019 rules take; the row is "
                            "not computed"));
            return false;
    }
    // Withholding works on a copy. The entry is created or updated only after it succeeds, so
    // refused rows never change years_.
    taxlaw::YearState state = before;
    const taxlaw::MonthFigures f = taxlaw::CumulativeWithholding::withhold(state, in);
    if (!entry) entry = &years_.add(key);
    entry->state = state;
    entry->source = source_;
    entry->line = line;

    // The end of the separate bonus rule is said once per job, at its first occurrence.
    if (f.separateBonusRuleEnded && !warnedBonusRule_) {
        warnedBonusRule_ = true;
        ++warnings_;
        report(line, Format(Tr("the annual bonus is taxed with the month's wages from 2028 on: "
                               "the separate rule ended with 2027 (%s)"),
                            MonthText(when.year, when.month).c_str()));
    }

    Put(results, kSocialInsurance, socialInsurance);
    Put(results, kHousingFund, housingFund);
    Put(results, kTax, f.withheld);
    // Net pay subtracts only the month's withholding. The bonus tax counts toward the total
    // withheld but not toward this net.
    Put(results, kNet, gross - socialInsurance - housingFund - f.withheld);
    totalWithheld_ += f.withheld + f.bonusTax;

    // In working-column order. The TaxRate slot holds 0 because that column is written from
    // ratePercent below.
    const Fen figures[C::kWorkingCount] = {f.cumulativeIncome,
                                           f.cumulativeTaxFree,
                                           f.cumulativeBasicDeduction,
                                           f.cumulativeSpecial,
                                           f.cumulativeSpecialAdditional,
                                           f.cumulativeOther,
                                           f.cumulativeTaxable,
                                           0,
                                           f.quickDeduction,
                                           f.cumulativeTaxPayable,
                                           f.cumulativeRelief,
                                           f.cumulativeWithheld,
                                           f.bonusTax,
                                           f.bonusNet};
    // Each working text is written into this object's own buffer, so cells_ stays valid until the
    // next row.
    for (std::size_t w = 0; w < width(); ++w) {
        char* out = text_[w].data();
        std::size_t n;
        if (w == C::TaxRate) {
            // A rate of the tables (0 to 45), without snprintf's cost per row.
            const auto r = std::to_chars(out, out + FenText::kCapacity - 1, f.ratePercent);
            *r.ptr = '%';
            n = std::size_t(r.ptr + 1 - out);
        } else {
            n = FenText::write(figures[w], out);
        }
        cells_[w] = std::string_view(out, n);
    }
    return true;
}

}  // namespace lanchou::cli
