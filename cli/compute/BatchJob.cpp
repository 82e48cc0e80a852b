/*
 * Runs one pass over a payroll table. run buffers the first records so HeaderLocator can find the
 * header, then places the twelve results and any tax working columns, either in an earlier run's
 * columns or after the table. It tells the writer the table's shape and then maps, checks,
 * computes and writes each following record in order. Problems are reported on the diagnostics
 * stream with the cell or line. A refused row, or a partial reading outside window reading, clears
 * the clean flag that run returns. The layout, the once-per-column note flags and the counters are
 * members that run fills and that every row reads.
 */
#include "cli/compute/BatchJob.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>
#include <vector>

#include "cli/compute/OutputTable.h"
#include "cli/compute/ReadingCheck.h"
#include "cli/compute/RowMapper.h"
#include "cli/compute/TaxColumns.h"
#include "cli/diag/BatchError.h"
#include "cli/diag/CellReference.h"
#include "cli/diag/MessageCatalogue.h"
#include "cli/diag/Messages.h"
#include "cli/layout/BufferedRecords.h"
#include "cli/layout/HeaderLocator.h"
#include "payroll/PayrollCalculator.h"

namespace lanchou::cli {
namespace {

// Marks a tax working column not yet placed. Before any row is written, run replaces every such
// mark with a column after the appended results.
constexpr std::size_t kNowhere = SIZE_MAX;

// Gives the translated reason shown in brackets after a partial reading. None gives an empty text,
// because checkFindings asks only for the reasons of partial readings.
const char* Why(ReadingLoss loss) {
    switch (loss) {
        case ReadingLoss::FullWidthDigits:
            return Tr("full-width digits are not read");
        case ReadingLoss::CurrencySign:
            return Tr("a currency sign ends the number");
        case ReadingLoss::Comma:
            return Tr("a comma ends the number");
        case ReadingLoss::SecondPoint:
            return Tr("a second point ends the number");
        case ReadingLoss::Unit:
            return Tr("the unit after the number is left out");
        case ReadingLoss::TextAfterNumber:
            return Tr("the text after the number is left out");
        case ReadingLoss::NotANumber:
            return Tr("the text does not begin with a number");
        case ReadingLoss::None:
            break;
    }
    return "";
}

// std::to_chars without a format writes the shortest text that reads back as the same double, so
// 3.0 prints as "3" and 1.2 as "1.2". 64 characters is more than any double needs.
std::string Shortest(double v) {
    char buf[64];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// The calculation's own messages are Chinese, the window's words; in English
// the same facts.
std::string CalculationMessage(const payroll::CalculationError& e) {
    // In Chinese the calculation's own message is used unchanged. Only English rebuilds it from
    // the error's kind and entry.
    if (MessageCatalogue::chinese()) return e.message;
    // The entry is counted from 1, so entry 3 names kInputFields[2]. An entry below 1 gives an
    // empty name.
    const char* name = e.entry >= 1 ? payroll::kInputFields[std::size_t(e.entry - 1)].name : "";
    switch (e.kind) {
        case payroll::CalculationError::Kind::ZeroWorkingDays:
            return Format(Tr("%s reads as 0, so there is no hourly rate; give a number of days "
                             "other than 0 in %s"),
                          name, name);
        case payroll::CalculationError::Kind::EntryOutOfRange:
            return Format(Tr("the number in %s is beyond what can be computed; correct %s"), name,
                          name);
        case payroll::CalculationError::Kind::ResultOutOfRange:
            return Format(
                Tr("a step of the calculation goes beyond what can be computed; check %s"), name);
    }
    // Reached only for a kind outside the three cases above; the calculation's own message is then
    // shown.
    return e.message;
}

}  // namespace

BatchJob::BatchJob(std::string inputName, std::FILE* diagnostics, JobOptions options)
    : inputName_(std::move(inputName)), diagnostics_(diagnostics), options_(options) {}

// Clears the progress line first so the message does not land on top of it. The message is
// prefixed with the input name and line.
void BatchJob::report(long line, const std::string& message) {
    if (options_.progress) options_.progress->clear();
    std::fprintf(diagnostics_, "lanchou-batch: %s\n",
                 Format(Tr("%s:%ld: %s"), inputName_.c_str(), line, message.c_str()).c_str());
}

// Like report, but with no line and nothing at all under quiet.
void BatchJob::note(const std::string& message) {
    if (options_.quiet) return;
    if (options_.progress) options_.progress->clear();
    std::fprintf(diagnostics_, "lanchou-batch: %s\n", message.c_str());
}

// 工资表!E3 “5,000.00”, as the clerk finds it in the spreadsheet.
std::string BatchJob::cell(std::size_t column, long row, std::string_view text) const {
    return Format(Tr("%s \u201C%s\u201D"), SheetCellReference(sheet_, column, row).c_str(),
                  std::string(text).c_str());
}

// Says what the row mapper found in the row's cells. True when the row may
// be computed.
bool BatchJob::checkFindings(const CsvRecord& record, const std::vector<CellFinding>& findings) {
    bool ok = true;
    bool partial = false;
    for (const CellFinding& f : findings) {
        // A finding may name a column past the record's last cell. It is then shown with an empty
        // text instead of being read out of range.
        const std::string_view text =
            f.column < record.cells.size() ? record.cells[f.column] : std::string_view();
        const char* caption =
            f.column < layout_.captions.size() ? layout_.captions[f.column].c_str() : "";
        const std::string at = cell(f.column, record.line, text);
        switch (f.what) {
            case CellFinding::What::Amount:
                // One flag per header column, kept for the whole run. The note on printed amounts
                // therefore appears at the first such cell of a column and never again for that
                // column.
                if (!amountNoted_[f.column]) {
                    amountNoted_[f.column] = true;
                    if (!options_.quiet) {
                        report(record.line,
                               Format(Tr("%s (%s) is read as the amount it shows; so is every "
                                         "amount printed this way in column %s"),
                                      at.c_str(), caption, ColumnLetters(f.column).c_str()));
                    }
                }
                break;
            case CellFinding::What::PartialReading: {
                // A partial reading always counts as a warning and is reported even under quiet.
                // It refuses the row only under strict.
                ++warnings_;
                partial = true;
                const std::string value(text);
                report(record.line,
                       Format(Tr("%s (%s) read as %s (%s)"), at.c_str(), caption,
                              Shortest(payroll::ParseLeadingNumber(value)).c_str(), Why(f.loss)));
                if (options_.strict) ok = false;
                break;
            }
            // Dates, formulas without a stored result, and error results always refuse the row,
            // whatever the options.
            case CellFinding::What::Date:
                report(record.line,
                       Format(Tr("cell %s holds a date (%s), not a payroll figure; the row is not "
                                 "computed"),
                              SheetCellReference(sheet_, f.column, record.line).c_str(),
                              std::string(text).c_str()));
                ok = false;
                break;
            case CellFinding::What::NoResult:
                report(record.line,
                       Format(Tr("%s (%s) is a formula whose result the file does not hold (the "
                                 "program that saved it did not calculate); the row is not "
                                 "computed"),
                              SheetCellReference(sheet_, f.column, record.line).c_str(), caption));
                ok = false;
                break;
            case CellFinding::What::ErrorResult:
                report(record.line, Format(Tr("%s (%s) is a formula whose result is an error; "
                                              "the row is not computed"),
                                           at.c_str(), caption));
                ok = false;
                break;
            case CellFinding::What::CarriedFormula:
                // Checked against the flags' size because carried columns may lie beyond the
                // header width; a column past the flags gets no note.
                if (f.column < formulaNoted_.size() && !formulaNoted_[f.column]) {
                    formulaNoted_[f.column] = true;
                    if (!options_.quiet) {
                        report(record.line,
                               Format(Tr("column %s (%s) holds formulas; their results are "
                                         "carried as they stand"),
                                      ColumnLetters(f.column).c_str(), caption));
                    }
                }
                break;
        }
    }
    // One summary line per refused row, after its per-cell warnings.
    if (partial && options_.strict) report(record.line, Tr("the row is not computed (--strict)"));
    // Without window reading, a partial reading makes the run unclean even when the row is still
    // computed. With window reading, the warnings leave the return value alone.
    if (partial && !options_.windowReading) clean_ = false;
    return ok;
}

// What the writers are told of the table: as OutputTable describes it, with
// the results where they stand when an earlier run's columns hold them.
TableDescription BatchJob::describe(std::span<const std::string_view> headings,
                                    const std::array<std::size_t, 12>& resultAt,
                                    std::span<const std::size_t> workingAt, std::size_t width,
                                    std::size_t outWidth) const {
    // The layout's matches are handed to OutputTable in the same form a fresh table's header match
    // has, so the writers get one kind of description.
    HeaderMatch match;
    match.columnOf = layout_.columnOf;
    match.unmatched = layout_.carried;
    match.byName = layout_.byName;
    match.byCaption = layout_.byCaption;
    TableDescription table = OutputTable::describe(headings, match, width, sheet_);
    // True when some tax working column reuses a column inside the header.
    const bool inPlace = std::any_of(workingAt.begin(), workingAt.end(),
                                     [width](std::size_t at) { return at < width; });
    // With all twelve results appended and no working inside the header, OutputTable's description
    // is used as it comes.
    if (outWidth == width + resultAt.size() && !inPlace) return table;
    // Fewer results after the table: what follows them is the tax's working.
    for (std::size_t c = width; c < table.columns.size(); ++c) {
        TableColumn& column = table.columns[c];
        // Columns after the header up to outWidth hold results, and those past it hold working.
        // For example, width 10 with two results found in the header gives outWidth 20: columns 10
        // to 19 are results and 20 onward are working.
        column.role = c < outWidth ? ColumnRole::Result : ColumnRole::Working;
        // Every result is an amount. A working column is one too, unless its heading names the tax
        // rate, whose cells are percentages.
        column.amount =
            c < outWidth || TaxColumns::workingNamed(column.heading) != TaxColumns::TaxRate;
    }
    // Results and working placed inside the header override whatever role the input's caption gave
    // those columns.
    for (const std::size_t at : resultAt) {
        if (at < width) {
            table.columns[at].role = ColumnRole::Result;
            table.columns[at].amount = true;
        }
    }
    for (const std::size_t at : workingAt) {
        if (at < width) {
            TableColumn& column = table.columns[at];
            column.role = ColumnRole::Working;
            column.amount = TaxColumns::workingNamed(column.heading) != TaxColumns::TaxRate;
        }
    }
    // Result slots 7 to 11 are gross pay, social insurance, housing fund, income tax and net pay,
    // the same indices CurrentLawTax reads and rewrites. The writer gets the columns that hold
    // them.
    table.grossPay = int(resultAt[7]);
    table.socialInsurance = int(resultAt[8]);
    table.housingFund = int(resultAt[9]);
    table.incomeTax = int(resultAt[10]);
    table.netPay = int(resultAt[11]);
    return table;
}

bool BatchJob::run(RecordReader& source, RowWriter& writer) {
    // Buffers records so the locator can look at the first rows before any of them is consumed as
    // data.
    BufferedRecords reader(source);
    sheet_ = source.sheetName();
    const auto& held = reader.fill(HeaderLocator::kRowsLookedAt, options_.headerRow);
    if (held.empty()) {
        throw BatchError(
            Format(Tr("%s:1: no header row (the input is empty)"), inputName_.c_str()));
    }
    LocatorOptions locate;
    locate.wording = options_.wording;
    locate.headerRow = options_.headerRow;
    // A record that carries cell kinds marks a workbook even when the options did not say so. This
    // decides below whether extra cells are carried or refuse the row.
    locate.workbook = options_.workbook || !held.front().kinds.empty();
    locate.where = inputName_;
    locate.sheet = sheet_;
    layout_ = HeaderLocator::locate(held, locate);
    // The header does not start on the first record, so the rows above it are skipped and worth a
    // note.
    const bool rowsAbove = layout_.headerTop != held.front().line;
    reader.drop(layout_.headerRecords);
    const std::size_t width = layout_.width;
    // One amount flag per header column. The formula flags number at least 256, so carried columns
    // beyond a narrow header can still be noted once.
    amountNoted_.assign(width, false);
    formulaNoted_.assign(std::max<std::size_t>(width, 256), false);

    if (rowsAbove || layout_.headerTop != layout_.headerBottom) {
        const std::string rows =
            layout_.headerTop == layout_.headerBottom
                ? Format(Tr("row %ld"), layout_.headerBottom)
                : Format(Tr("rows %ld to %ld"), layout_.headerTop, layout_.headerBottom);
        if (!options_.quiet) {
            report(layout_.headerBottom,
                   sheet_.empty()
                       ? Format(Tr("the header is %s; rows above it are left out"), rows.c_str())
                       : Format(Tr("the header is %s of sheet %s; rows above it are left out"),
                                rows.c_str(), sheet_.c_str()));
        }
    }
    // An explicit headers option wins; otherwise result headings follow the style the layout found
    // in the input.
    const HeaderStyle style = options_.headers.value_or(layout_.style());
    const std::vector<std::string_view> captions(layout_.captions.begin(), layout_.captions.end());
    // The tax reads the same captions to find its own input columns. It throws when two columns
    // hold one input or no employee column exists.
    if (options_.tax) options_.tax->header(captions, style, inputName_, layout_.headerBottom);
    const std::size_t taxWidth = options_.tax ? options_.tax->width() : 0;
    // The tax's working goes where an earlier run left it, the rest after
    // the results.
    std::vector<std::size_t> workingAt(taxWidth, kNowhere);
    // Marks header columns already taken by a working heading, so two working headings never share
    // one column.
    std::vector<bool> earlierWorking(width, false);
    // Each tax working heading takes the first carried column whose caption names the same
    // working, unless the tax reads that column as an input. For example, an earlier run's tax
    // rate column receives this run's rate.
    for (std::size_t i = 0; i < taxWidth; ++i) {
        const std::size_t w = TaxColumns::workingNamed(options_.tax->headings()[i]);
        for (std::size_t col : layout_.carried) {
            if (col < width && !earlierWorking[col] && !options_.tax->usesColumn(col) &&
                TaxColumns::workingNamed(layout_.captions[col]) == w) {
                workingAt[i] = col;
                earlierWorking[col] = true;
                break;
            }
        }
    }
    // Carried columns the tax reads, and those reused for working, are left out of the list
    // because they are not passed through unchanged.
    if (!layout_.carried.empty() && !options_.quiet) {
        std::string list;
        for (std::size_t col : layout_.carried) {
            if (options_.tax && options_.tax->usesColumn(col)) continue;
            if (earlierWorking[col]) continue;
            if (!list.empty()) list += Tr(", ");
            list += Format(Tr("%s \u201C%s\u201D"), ColumnLetters(col).c_str(),
                           layout_.paths[col].c_str());
        }
        if (!list.empty()) {
            report(layout_.headerBottom,
                   Format(Tr("columns carried through unchanged, naming no payroll entry: %s"),
                          list.c_str()));
        }
    }

    // Results go where an earlier run left them, the others after the table,
    // the tax's working after them.
    std::array<std::size_t, 12> resultAt{};
    std::size_t outWidth = width;
    std::string earlier;
    // Results found in the header keep their column; the others are numbered from width on, in
    // result order. With width 8 and only result 10 found at column 5, results 0 to 9 go to 8 to
    // 17 and result 11 goes to 18.
    for (std::size_t r = 0; r < resultAt.size(); ++r) {
        const int col = layout_.resultColumnOf[r];
        resultAt[r] = col >= 0 ? std::size_t(col) : outWidth++;
    }
    // Collects every header column that an earlier run's result or working occupies, for a single
    // note.
    for (std::size_t col = 0; col < width; ++col) {
        const bool result = std::find(layout_.resultColumnOf.begin(), layout_.resultColumnOf.end(),
                                      int(col)) != layout_.resultColumnOf.end();
        if (!result && !earlierWorking[col]) continue;
        if (!earlier.empty()) earlier += Tr(", ");
        earlier += Format(Tr("%s \u201C%s\u201D"), ColumnLetters(col).c_str(),
                          layout_.captions[col].c_str());
    }
    std::size_t fullWidth = outWidth;
    // Working not placed in the header follows all appended results, so fullWidth counts the
    // header, the new results and the new working.
    for (std::size_t& at : workingAt) {
        if (at == kNowhere) at = fullWidth++;
    }
    if (!earlier.empty() && !options_.quiet) {
        report(layout_.headerBottom,
               Format(Tr("columns %s hold results of an earlier run; the new results are "
                         "written in their place"),
                      earlier.c_str()));
    }

    // The same vector holds the heading views first and then each row's cell views. It is cleared
    // before every row.
    std::vector<std::string_view> out;
    out.reserve(outWidth + 16);
    out.assign(layout_.captions.begin(), layout_.captions.end());
    out.resize(outWidth);
    for (std::size_t r = 0; r < resultAt.size(); ++r) {
        // Only appended result columns get a new heading. A result in place keeps the earlier
        // run's caption.
        if (resultAt[r] >= width) out[resultAt[r]] = HeaderMatcher::resultHeading(r, style);
    }
    out.resize(fullWidth);
    for (std::size_t i = 0; i < taxWidth; ++i) {
        if (workingAt[i] >= width) out[workingAt[i]] = options_.tax->headings()[i];
    }
    // The writer learns the whole table's shape before the first row.
    writer.begin(describe(out, resultAt, workingAt, width, outWidth));

    RowMapper mapper(layout_, options_.windowReading);
    CsvRecord record;
    while (reader.next(record)) {
        const auto& cells = record.cells;
        out.clear();
        // Cells beyond the header are not copied here. A CSV row with non-empty extra cells is
        // refused below, while a workbook's extra cells are appended after fullWidth.
        const std::size_t kept = std::min(cells.size(), width);
        out.insert(out.end(), cells.begin(), cells.begin() + std::ptrdiff_t(kept));
        out.resize(fullWidth);
        // An earlier run's result is replaced below, or emptied.
        for (const std::size_t at : resultAt) {
            // Cleared so that a row which is not computed shows empty results instead of the
            // earlier run's values.
            if (at < width) out[at] = {};
        }
        for (const std::size_t at : workingAt) {
            if (at < width) out[at] = {};
        }
        bool extra = false;
        for (std::size_t c = width; c < cells.size(); ++c) extra = extra || !cells[c].empty();
        // A workbook's cells beyond the header are carried after the results.
        if (extra && locate.workbook) {
            out.insert(out.end(), cells.begin() + std::ptrdiff_t(width), cells.end());
            extra = false;
        }

        const RowRole role = mapper.map(record);
        if (role == RowRole::Employee) {
            bool computed = false;
            // The checks run in order and stop at the first failure: extra cells, then the cell
            // findings, then the window's calculation, then the tax. checkFindings and the tax
            // report their own problems.
            if (extra) {
                report(record.line,
                       Tr("the row has more cells than the header; the extra cells are left out "
                          "and the row is not computed"));
            } else if (!checkFindings(record, mapper.findings())) {
                // reported
            } else if (auto error = payroll::CalculateInto(mapper.texts(), results_)) {
                report(record.line, CalculationMessage(*error));
            } else if (options_.tax && !options_.tax->row(record, results_)) {
                // reported
            } else {
                computed = true;
            }
            if (computed) {
                // The cells now view results_ and the tax's buffers, which the next row
                // overwrites. This is safe only because the row is written before the next record
                // is mapped.
                for (std::size_t r = 0; r < resultAt.size(); ++r) out[resultAt[r]] = results_[r];
                for (std::size_t i = 0; i < taxWidth; ++i) {
                    out[workingAt[i]] = options_.tax->cells()[i];
                }
                ++computed_;
            } else {
                // Any refused employee row makes run return false.
                clean_ = false;
                ++refused_;
            }
        } else {
            // Totals and notes are carried as they stand; only formulas in
            // carried columns are worth a word.
            for (const CellFinding& f : mapper.findings()) {
                if (f.what == CellFinding::What::CarriedFormula) {
                    std::vector<CellFinding> one{f};
                    // Each carried-formula finding goes through checkFindings alone, so the other
                    // findings of a totals or note row raise nothing.
                    checkFindings(record, one);
                }
            }
        }
        OutputTable::cells(record, out, width, typed_);
        // An earlier run's result column holds this run's texts now.
        for (const std::size_t at : resultAt) {
            // OutputTable typed these columns from the input's cells; they now hold this run's
            // texts, so their type is reset to Auto.
            if (at < width) typed_[at] = {out[at], CellType::Auto, {}};
        }
        for (const std::size_t at : workingAt) {
            if (at < width) typed_[at] = {out[at], CellType::Auto, {}};
        }
        // Maps the mapper's row role onto the writer's row kind; any role other than employee or
        // totals becomes Other.
        writer.write(typed_, role == RowRole::Employee ? RowKind::Employee
                             : role == RowRole::Totals ? RowKind::Totals
                                                       : RowKind::Other);
        ++rows_;
        if (options_.progress) options_.progress->rows(rows_);
    }
    if (options_.progress) options_.progress->clear();
    // False if any employee row was refused or, outside window reading, read only in part.
    return clean_;
}

}  // namespace lanchou::cli
