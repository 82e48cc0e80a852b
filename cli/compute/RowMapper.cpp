/*
 * Turns each record of the table into the 21 entry texts and a role, in row order. The constructor
 * notes which layout columns hold no entry. map() fills texts_ from each entry's layout column and
 * records findings: refused dates and formula results, spreadsheet amounts rewritten into plain_,
 * partial readings, and formulas in carried columns. It then decides whether the row is a totals
 * row, a row without figures or an employee. The texts view the record's cells, plain_ or a
 * constant, so they hold only while the record lives and until the next map(); for workbook input
 * sums_ and summed_ run from row to row, so rows must come in table order.
 */
#include "cli/compute/RowMapper.h"

#include <cmath>
#include <cstdlib>

#include "cli/compute/SpreadsheetAmount.h"
#include "cli/layout/HeaderWording.h"

namespace lanchou::cli {
namespace {

// The working-day field of the window starts at this text.
constexpr std::string_view kDefaultWorkingDays = "21.75";
// Index of the working-day entry among the 21 entry texts; a missing, empty or blank cell there
// becomes kDefaultWorkingDays.
constexpr std::size_t kWorkingDays = 20;

// Blanks only, ASCII or not: an empty entry.
bool IsBlankText(std::string_view s) {
    // Empty or ASCII-blank text is settled here without calling squeezed(); once any other byte
    // appears, the text counts as blank only when squeezed() leaves nothing.
    for (char c : s) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            return HeaderWording::squeezed(s).empty();
        }
    }
    return true;
}

bool EndsWith(std::string_view s, std::string_view p) {
    return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}

}  // namespace

// identity_ keeps the columns inside the layout's width that map to no entry, so totalsLabel()
// never looks for a label in an entry cell; reserving 32 bytes lets common amounts be rewritten
// into plain_ without a new allocation per row.
RowMapper::RowMapper(const TableLayout& layout, bool windowReading)
    : layout_(layout), windowReading_(windowReading) {
    for (std::string& s : plain_) s.reserve(32);
    for (std::size_t c = 0; c < layout.width; ++c) {
        if (layout.entryAt[c] < 0) identity_.push_back(c);
    }
}

// 合计, 总计 or 小计 in a cell that is no entry ("合    计", "本月合计：").
bool RowMapper::totalsLabel(const CsvRecord& record) const {
    // The size and byte tests run before squeezed() so most cells cost a search only: 6 bytes is
    // the least two three-byte characters can take, and a cell over 64 bytes is never a label
    // here.
    const auto said = [](std::string_view cell) {
        // All three words end in 计 (E8 AE A1): most cells are passed over here.
        if (cell.size() < 6 || cell.size() > 64 || cell.find("\xE8\xAE\xA1") == cell.npos)
            return false;
        std::string s = HeaderWording::squeezed(cell);
        // One trailing ASCII or full-width colon is dropped, so "本月合计：" squeezes to "本月合计", 12
        // bytes, which ends in 合计.
        for (std::string_view colon : {":", "："}) {
            if (EndsWith(s, colon)) s.resize(s.size() - colon.size());
        }
        if (s.size() > 18) return false;  // six characters at most
        for (std::string_view word : {"合计", "总计", "小计"}) {
            if (EndsWith(s, word)) return true;
        }
        return false;
    };
    for (const std::size_t c : identity_) {
        if (c < record.cells.size() && said(record.cells[c])) return true;
    }
    // Cells past the layout's width belong to no layout column and are searched as well.
    for (std::size_t c = layout_.width; c < record.cells.size(); ++c) {
        if (said(record.cells[c])) return true;
    }
    return false;
}

// Workbook input: entry cells that are formulas and hold the sums of the
// employees above (=SUM(C3:C9)) make a totals row, as does a label. Without
// formulas (CSV) a coincidence is no totals row.
bool RowMapper::sumsOfRowsAbove(const CsvRecord& record) {
    // Only Number cells in entry columns are compared; text cells are passed over, so they neither
    // make nor break the match.
    if (record.facts.empty()) return false;
    bool formula = false, all = true, nonzero = false;
    for (std::size_t e = 0; e < texts_.size(); ++e) {
        const int col = layout_.columnOf[e];
        if (col < 0 || std::size_t(col) >= record.cells.size()) continue;
        const CellFacts& f = record.facts[std::size_t(col)];
        if (f.kind != CellKind::Number) continue;
        formula = formula || f.formula;
        const double v = std::strtod(std::string(record.cells[std::size_t(col)]).c_str(), nullptr);
        nonzero = nonzero || v != 0;
        // Each such cell must lie within half a fen of the running sum of its entry: after
        // employees with 100 and 200 in an entry, a =SUM cell showing 300 matches.
        all = all && std::fabs(v - sums_[e]) < 0.005;
    }
    // At least one compared cell must be a formula and one nonzero, and at least two employees
    // must have been summed, so a row that repeats the only employee above stays an employee.
    return formula && all && nonzero && summed_ >= 2;
}

RowRole RowMapper::map(const CsvRecord& record) {
    // Findings and the refusal belong to one row, so both start empty.
    findings_.clear();
    refused_ = false;
    const auto& cells = record.cells;
    const bool facts = !record.facts.empty();
    bool figures = false;
    // Each entry is settled by the first test that applies, in this order: no column, a refused
    // cell kind, a plain decimal, a blank, a spreadsheet amount, then the window's rule.
    for (std::size_t e = 0; e < texts_.size(); ++e) {
        const int col = layout_.columnOf[e];
        const std::string_view t = col >= 0 && std::size_t(col) < cells.size()
                                       ? cells[std::size_t(col)]
                                       : std::string_view();
        texts_[e] = t;
        if (col < 0) {
            if (e == kWorkingDays) texts_[e] = kDefaultWorkingDays;
            continue;
        }
        const auto c = std::size_t(col);
        if (facts && c < record.facts.size()) {
            const CellKind k = record.facts[c].kind;
            if (k == CellKind::Date) {
                // A refused cell still sets figures, so the row comes back as an employee carrying
                // its refusal rather than as a row without figures.
                findings_.push_back({CellFinding::What::Date, c, int(e)});
                refused_ = true;
                figures = true;
                continue;
            }
            if (k == CellKind::NoResult || k == CellKind::Error) {
                findings_.push_back({k == CellKind::NoResult ? CellFinding::What::NoResult
                                                             : CellFinding::What::ErrorResult,
                                     c, int(e)});
                refused_ = true;
                figures = true;
                continue;
            }
        }
        // Plain decimals go through as they are; only a non-empty one counts as a figure.
        if (IsPlainDecimal(t)) {
            figures = figures || !t.empty();
            if (t.empty() && e == kWorkingDays) texts_[e] = kDefaultWorkingDays;
            continue;
        }
        // A blank-only cell is no figure and no finding; its text stays as it is except for
        // working days.
        if (IsBlankText(t)) {
            if (e == kWorkingDays) texts_[e] = kDefaultWorkingDays;
            continue;
        }
        // texts_[e] then views plain_[e], which is why each entry has its own buffer: "￥5,000"
        // becomes "5000".
        if (!windowReading_ && ReadSpreadsheetAmount(t, plain_[e])) {
            texts_[e] = plain_[e];
            findings_.push_back({CellFinding::What::Amount, c, int(e)});
            figures = true;
            continue;
        }
        // Whatever else is read by the window's rule counts as a figure unless nothing numeric is
        // read (NotANumber), and any loss is reported.
        const ReadingLoss loss = CheckReading(t);
        figures = figures || loss != ReadingLoss::NotANumber;
        if (loss != ReadingLoss::None) {
            findings_.push_back({CellFinding::What::PartialReading, c, int(e), loss});
        }
    }
    // Columns the record marks as dates are refused dates when they hold an entry, unless the cell
    // facts already gave a Date finding for that column.
    for (std::size_t col : record.dateColumns) {
        if (col < layout_.width && layout_.entryAt[col] >= 0 &&
            (col >= record.facts.size() || record.facts[col].kind != CellKind::Date)) {
            findings_.push_back({CellFinding::What::Date, col, layout_.entryAt[col]});
            refused_ = true;
        }
    }
    if (facts) {
        for (std::size_t c = 0; c < record.facts.size(); ++c) {
            // Formulas outside entry columns are only reported, with entry -1; they do not refuse
            // the row.
            if (record.facts[c].formula && (c >= layout_.width || layout_.entryAt[c] < 0)) {
                findings_.push_back({CellFinding::What::CarriedFormula, c, -1});
            }
        }
    }

    // Totals are tested after all findings are collected and win over the other roles; they
    // restart the running sums, so the next block of employees is compared from zero.
    if (totalsLabel(record) || sumsOfRowsAbove(record)) {
        sums_.fill(0);
        summed_ = 0;
        return RowRole::Totals;
    }
    // A row without figures adds nothing to the running sums.
    if (!figures) return RowRole::NoFigures;
    if (facts) {
        for (std::size_t e = 0; e < texts_.size(); ++e) {
            // The sums read the mapped texts with strtod: a spreadsheet amount adds its plain
            // value, a blank adds 0, a missing working day adds 21.75.
            sums_[e] += std::strtod(std::string(texts_[e]).c_str(), nullptr);
        }
        ++summed_;
    }
    return RowRole::Employee;
}

}  // namespace lanchou::cli
