/*
 * Reads an earlier --tax 2019 output into EmployeeYears. The header row locates the key column
 * (工号, else 姓名), 月份 and the eight cumulative columns. Each data row with figures becomes a
 * YearState, which replaces the employee's entry only when its month is later than the month held,
 * so across several files the latest month wins. A month that is already held, from any file read,
 * is refused with both places named.
 */
#include "cli/compute/PreviousRunReader.h"

#include <array>

#include "cli/compute/TaxCellReader.h"
#include "cli/compute/TaxColumns.h"
#include "cli/diag/BatchError.h"
#include "cli/diag/CellReference.h"
#include "cli/diag/Messages.h"
#include "taxlaw/Fen.h"

namespace lanchou::cli {
namespace {

using taxlaw::Fen;

// The figures a month carries on, in the order of YearState.
constexpr std::array<TaxColumns::Working, 8> kCarried{TaxColumns::CumulativeIncome,
                                                      TaxColumns::CumulativeTaxFree,
                                                      TaxColumns::CumulativeBasicDeduction,
                                                      TaxColumns::CumulativeSpecial,
                                                      TaxColumns::CumulativeSpecialAdditional,
                                                      TaxColumns::CumulativeOther,
                                                      TaxColumns::CumulativeRelief,
                                                      TaxColumns::CumulativeWithheld};

// Zero-padded: year 2026, month 3 gives "2026-03".
std::string MonthText(int year, int month) { return Format("%04d-%02d", year, month); }

}  // namespace

void PreviousRunReader::read(RecordReader& reader, const std::string& name, EmployeeYears& years) {
    CsvRecord record;
    if (!reader.next(record)) {
        throw BatchError(
            Format(Tr("%s:1: no header row (the --previous file is empty)"), name.c_str()));
    }
    const long headerLine = record.line;
    int idColumn = -1, nameColumn = -1, monthColumn = -1;
    std::array<int, TaxColumns::kWorkingCount> working;
    working.fill(-1);
    // Only the first column bearing each name counts; a later duplicate heading is ignored.
    for (std::size_t c = 0; c < record.cells.size(); ++c) {
        const std::size_t in = TaxColumns::inputNamed(record.cells[c]);
        if (in == TaxColumns::EmployeeId && idColumn < 0) idColumn = int(c);
        if (in == TaxColumns::Name && nameColumn < 0) nameColumn = int(c);
        if (in == TaxColumns::Month && monthColumn < 0) monthColumn = int(c);
        const std::size_t w = TaxColumns::workingNamed(record.cells[c]);
        if (w < TaxColumns::kWorkingCount && working[w] < 0) working[w] = int(c);
    }
    auto missing = [&](const TaxColumns::Column& column) {
        return BatchError(Format(Tr("%s:%ld: no column %s (%s); --previous takes an output of "
                                    "lanchou-batch --tax 2019"),
                                 name.c_str(), headerLine, column.caption, column.name));
    };
    // 工号 is preferred, and 姓名 keys the rows only when there is no 工号; with neither present, the
    // message names 工号.
    const int keyColumn = idColumn >= 0 ? idColumn : nameColumn;
    if (keyColumn < 0) throw missing(TaxColumns::input(TaxColumns::EmployeeId));
    if (monthColumn < 0) throw missing(TaxColumns::input(TaxColumns::Month));
    // All eight carried columns must exist before any row is read, so a partial table fails at its
    // header.
    for (TaxColumns::Working w : kCarried)
        if (working[w] < 0) throw missing(TaxColumns::working()[w]);

    // Called once per file; a name that was read before keeps its earlier index.
    const std::uint32_t source = years.source(name);
    const std::size_t withheldColumn = std::size_t(working[TaxColumns::CumulativeWithheld]);
    while (reader.next(record)) {
        // Cells past a short row's end read as empty text, and their kind as Text where the facts
        // run short, so a ragged row never reads out of range.
        auto cell = [&](std::size_t c) {
            return c < record.cells.size() ? record.cells[c] : std::string_view();
        };
        auto kind = [&](std::size_t c) {
            return c < record.facts.size() ? record.facts[c].kind : CellKind::Text;
        };
        // A row refused in that run has no figures, and a workbook's 合计 row
        // no month: neither carries anything on.
        if (TaxCellReader::blank(cell(withheldColumn))) continue;
        if (TaxCellReader::blank(cell(std::size_t(monthColumn)))) continue;
        // Nor does the 合计 row of a workbook, whose figures are sums (formulas).
        if (withheldColumn < record.facts.size() && record.facts[withheldColumn].formula) continue;
        const std::string_view key = cell(std::size_t(keyColumn));
        // Rows with no key are skipped, not refused.
        if (TaxCellReader::blank(key)) continue;
        const auto when = TaxCellReader::month(cell(std::size_t(monthColumn)));
        if (!when) {
            throw BatchError(Format(
                Tr("%s:%ld: cell %s: \u201C%s\u201D is not a month (2026-03, 2026/3, 2026年3月 or "
                   "a date)"),
                name.c_str(), record.line,
                CellReference(std::size_t(monthColumn), record.line).c_str(),
                std::string(cell(std::size_t(monthColumn))).c_str()));
        }
        taxlaw::YearState state;
        state.year = when->year;
        state.month = when->month;
        // Listed in the same order as kCarried, so figures[i] receives the column of kCarried[i].
        Fen* figures[] = {&state.income,  &state.taxFree,           &state.basicDeduction,
                          &state.special, &state.specialAdditional, &state.other,
                          &state.relief,  &state.withheld};
        for (std::size_t i = 0; i < kCarried.size(); ++i) {
            const std::size_t c = std::size_t(working[kCarried[i]]);
            // Each figure is read with kMaxYearAmount as its bound. Only cumulative income may be
            // negative; any other negative figure is refused just like an unreadable one.
            const auto v = TaxCellReader::amount(cell(c), kind(c), taxlaw::kMaxYearAmount);
            if (!v || (*v < 0 && kCarried[i] != TaxColumns::CumulativeIncome)) {
                throw BatchError(Format(
                    Tr("%s:%ld: cell %s: \u201C%s\u201D is no cumulative figure of %s"),
                    name.c_str(), record.line, CellReference(c, record.line).c_str(),
                    std::string(cell(c)).c_str(), TaxColumns::working()[kCarried[i]].caption));
            }
            *figures[i] = *v;
        }
        // Only the held month is compared. Rows for months 2 and then 3 of one year leave month 3
        // held, and a month-1 row read after them is dropped by the later-month test without any
        // duplicate check.
        EmployeeYears::Entry* entry = years.find(key);
        if (entry) {
            const TaxCellReader::YearMonth had{entry->state.year, entry->state.month};
            if (had == *when) {
                throw BatchError(Format(
                    Tr("%s:%ld: %s has month %s already on %s:%ld; each month of an employee "
                       "may come from one earlier run only"),
                    name.c_str(), record.line, std::string(key).c_str(),
                    MonthText(when->year, when->month).c_str(),
                    years.sourceName(entry->source).c_str(), entry->line));
            }
            if (had > *when) continue;  // a later month carries on
        } else {
            entry = &years.add(key);
        }
        // Source and line are stored so that a later duplicate can name where this month came
        // from.
        entry->state = state;
        entry->source = source;
        entry->line = record.line;
    }
}

}  // namespace lanchou::cli
