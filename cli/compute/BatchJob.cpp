#include "cli/compute/BatchJob.h"

#include <charconv>
#include <string_view>

#include "cli/compute/OutputTable.h"
#include "cli/compute/ReadingCheck.h"
#include "cli/diag/BatchError.h"
#include "cli/diag/CellReference.h"
#include "cli/diag/MessageCatalogue.h"
#include "cli/diag/Messages.h"
#include "payroll/PayrollCalculator.h"

namespace lanchou::cli {
namespace {

// The working-day field of the window starts at this text.
constexpr std::string_view kDefaultWorkingDays = "21.75";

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

std::string Shortest(double v) {
    char buf[64];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// The calculation's own messages are Chinese, the window's words; in English
// the same facts.
std::string CalculationMessage(const payroll::CalculationError& e) {
    if (MessageCatalogue::chinese()) return e.message;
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
    return e.message;
}

}  // namespace

BatchJob::BatchJob(std::string inputName, std::FILE* diagnostics, JobOptions options)
    : inputName_(std::move(inputName)), diagnostics_(diagnostics), options_(options) {}

void BatchJob::report(long line, const std::string& message) {
    if (options_.progress) options_.progress->clear();
    std::fprintf(diagnostics_, "lanchou-batch: %s:%ld: %s\n", inputName_.c_str(), line,
                 message.c_str());
}

std::string BatchJob::heading(std::size_t entry) const {
    const int col = match_.columnOf[entry];
    return Format(Tr("column %d (%s)"), col + 1, header_[std::size_t(col)].c_str());
}

// Warns about (or, strict, refuses) entries the reading does not use in full,
// and refuses dates in entry columns. True when the row may be computed.
bool BatchJob::checkEntries(const CsvRecord& record,
                            const std::array<std::string_view, 21>& texts) {
    bool plain = record.dateColumns.empty();
    for (const std::string_view t : texts) plain = plain && IsPlainDecimal(t);
    if (plain) return true;  // the usual row: nothing to say
    bool ok = true;
    for (std::size_t col : record.dateColumns) {
        for (std::size_t e = 0; e < texts.size(); ++e) {
            if (match_.columnOf[e] != int(col)) continue;
            report(record.line,
                   Format(Tr("cell %s holds a date (%s), not a payroll figure; the row is not "
                             "computed"),
                          CellReference(col, record.line).c_str(), std::string(texts[e]).c_str()));
            ok = false;
        }
    }
    for (std::size_t e = 0; e < texts.size(); ++e) {
        if (IsPlainDecimal(texts[e])) continue;
        const ReadingLoss loss = CheckReading(texts[e]);
        if (loss == ReadingLoss::None) continue;
        ++warnings_;
        const std::string text(texts[e]);
        report(record.line,
               Format(Tr("%s: \u201C%s\u201D read as %s (%s)"), heading(e).c_str(), text.c_str(),
                      Shortest(payroll::ParseLeadingNumber(text)).c_str(), Why(loss)));
        if (options_.strict) ok = false;
    }
    if (!ok && options_.strict) {
        report(record.line, Tr("the row is not computed (--strict)"));
    }
    return ok;
}

bool BatchJob::run(RecordReader& reader, RowWriter& writer) {
    CsvRecord record;
    if (!reader.next(record)) {
        throw BatchError(
            Format(Tr("%s:1: no header row (the input is empty)"), inputName_.c_str()));
    }
    const std::string where = inputName_ + ":" + std::to_string(record.line);
    match_ = HeaderMatcher::match(record.cells, where);
    width_ = record.cells.size();
    header_.assign(record.cells.begin(), record.cells.end());
    const HeaderStyle style = options_.headers.value_or(match_.style());
    if (options_.tax) options_.tax->header(record.cells, style, inputName_, record.line);
    const std::size_t taxWidth = options_.tax ? options_.tax->width() : 0;
    for (std::size_t col : match_.unmatched) {
        if (options_.tax && options_.tax->usesColumn(col)) continue;
        std::fprintf(
            diagnostics_, "lanchou-batch: %s\n",
            Format(Tr("%s: column %zu \u201C%s\u201D names no payroll entry; it is carried "
                      "through unchanged"),
                   where.c_str(), col + 1, header_[col].c_str())
                .c_str());
    }

    std::vector<std::string_view> out;
    out.reserve(width_ + payroll::kResultFields.size());
    out.assign(record.cells.begin(), record.cells.end());
    for (std::size_t r = 0; r < payroll::kResultFields.size(); ++r) {
        out.push_back(HeaderMatcher::resultHeading(r, style));
    }
    if (options_.tax) out.insert(out.end(), options_.tax->headings().begin(),
                                 options_.tax->headings().end());
    writer.begin(OutputTable::describe(out, match_, width_, reader.sheetName()));

    bool allComputed = true;
    std::array<std::string_view, 21> texts;
    while (reader.next(record)) {
        const auto& cells = record.cells;
        for (std::size_t e = 0; e < texts.size(); ++e) {
            int col = match_.columnOf[e];
            if (col < 0) {
                texts[e] = e == 20 ? kDefaultWorkingDays : std::string_view();
            } else {
                texts[e] = static_cast<std::size_t>(col) < cells.size()
                               ? cells[static_cast<std::size_t>(col)]
                               : std::string_view();
            }
        }
        out.clear();
        std::size_t kept = cells.size() < width_ ? cells.size() : width_;
        out.insert(out.end(), cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(kept));
        out.resize(width_);

        bool extra = false;
        for (std::size_t c = width_; c < cells.size(); ++c) extra = extra || !cells[c].empty();

        bool computed = false;
        if (extra) {
            report(record.line, Tr("the row has more cells than the header; the extra cells are "
                                   "left out and the row is not computed"));
        } else if (!checkEntries(record, texts)) {
            // reported
        } else if (auto error = payroll::CalculateInto(texts, results_)) {
            report(record.line, CalculationMessage(*error));
        } else if (options_.tax && !options_.tax->row(record, results_)) {
            // reported
        } else {
            computed = true;
        }
        if (computed) {
            for (std::size_t r = 0; r < payroll::kResultFields.size(); ++r)
                out.push_back(results_[r]);
            if (options_.tax) out.insert(out.end(), options_.tax->cells().begin(),
                                         options_.tax->cells().end());
            ++computed_;
        } else {
            allComputed = false;
            out.resize(width_ + payroll::kResultFields.size() + taxWidth);
        }
        OutputTable::cells(record, out, width_, typed_);
        writer.write(typed_, RowKind::Employee);
        ++rows_;
        if (options_.progress) options_.progress->rows(rows_);
    }
    if (options_.progress) options_.progress->clear();
    return allComputed;
}

}  // namespace lanchou::cli
