/*
 * Assembles one batch run: the output file is made first, then openInput picks a reader by what
 * the input holds (a workbook, ODS, SpreadsheetML, an HTML table or CSV through a decoder), then
 * openOutput picks the row writer, and last the BatchJob that joins them. Each reader sets share_,
 * a function giving the share of the input read so far, which the ProgressLine polls; openInput
 * therefore runs before the ProgressLine is made. Under --tax 2019 the previous runs are read into
 * EmployeeYears before the CurrentLawTax is built on them. run() must come after construction and
 * commits the output only after the writer has ended.
 */
#include "cli/config/Pipeline.h"

#include <ctime>
#include <optional>
#include <string_view>
#include <vector>

#include "cli/config/PreviousRuns.h"
#include "cli/diag/BatchError.h"
#include "cli/diag/Messages.h"
#include "cli/input/ContentSniffer.h"
#include "cli/input/CsvReader.h"
#include "cli/input/HtmlTableReader.h"
#include "cli/input/OdsReader.h"
#include "cli/input/SpreadsheetMlReader.h"
#include "cli/input/XlsReader.h"
#include "cli/input/XlsxReader.h"
#include "cli/layout/HeaderLocator.h"
#include "cli/layout/HeaderMatcher.h"
#include "cli/output/RowWriterFactory.h"
#include "platform/FileDescriptor.h"
#include "platform/FileStatus.h"

namespace lanchou::cli {
namespace {

using platform::FileDescriptor;
using platform::FileStatus;

InputKind KindOfFile(const std::string& path) {
    // Only a regular file can be looked into twice: a FIFO or terminal would
    // lose what this read takes.
    int error = 0;
    // A path whose status cannot be read is treated as CSV, like a FIFO or a terminal.
    const std::optional<FileStatus> status = FileStatus::ofPath(path, error);
    if (!status || !status->isRegular()) return InputKind::Csv;
    return ContentSniffer::sniffFile(path);
}

// An HTML page may hold several tables: the one with a header is the staff.
bool NamesAnEntry(const std::vector<std::string_view>& cells) {
    // The first cell that HeaderMatcher knows as an entry (a result of 0 or more) is enough.
    for (const std::string_view cell : cells) {
        if (HeaderMatcher::entryNamed(cell) >= 0) return true;
    }
    return false;
}

}  // namespace

Pipeline::Pipeline(const BatchConfig& config, std::FILE* diagnostics)
    : diagnostics_(diagnostics),
      inputName_(config.input.empty() ? Tr("standard input") : config.input) {
    // The output is checked (and a temporary file made) before any reading.
    outFile_ = std::make_unique<OutputFile>(config.output, config.input);
    // The --columns mappings go into wording_ before openInput, because choosing a workbook sheet
    // already matches headers through it.
    for (const std::string& column : config.columns) wording_.addMapping(column);
    openInput(config);
    openOutput(config);
    // The progress line is shown only when not quiet and stderr is a terminal.
    if (!config.quiet && FileDescriptor::isTerminal(FileDescriptor::kStandardError))
        progress_ = std::make_unique<ProgressLine>(diagnostics_, share_);
    JobOptions jobOptions;
    jobOptions.strict = config.strict;
    jobOptions.headers = config.headers;
    jobOptions.progress = progress_.get();
    jobOptions.windowReading = config.windowReading;
    jobOptions.headerRow = config.headerRow;
    jobOptions.quiet = config.quiet;
    // Only the CSV path sets file_, so any other reader counts as a workbook.
    jobOptions.workbook = !file_;
    jobOptions.wording = &wording_;
    if (config.tax == BatchConfig::Tax::Law2019) {
        years_ = std::make_unique<EmployeeYears>();
        // The cumulative figures must be complete before CurrentLawTax is given them.
        PreviousRuns::read(config.previous, config.encoding, *years_);
        // A table without months is this month's, by the local calendar.
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        // tm_year counts from 1900 and tm_mon from 0, hence the +1900 and +1 below.
        localtime_r(&now, &local);
        tax_ = std::make_unique<CurrentLawTax>(
            *years_, diagnostics_,
            TaxCellReader::YearMonth{local.tm_year + 1900, local.tm_mon + 1});
        tax_->setProgress(progress_.get());
        jobOptions.tax = tax_.get();
    }
    // The job comes last, once every option it is handed exists.
    job_ = std::make_unique<BatchJob>(inputName_, diagnostics_, jobOptions);
}

Pipeline::~Pipeline() = default;

void Pipeline::openInput(const BatchConfig& config) {
    // Standard input is never sniffed and is always read as CSV.
    const InputKind kind = config.input.empty() ? InputKind::Csv : KindOfFile(config.input);
    if (kind == InputKind::Xlsx) {
        openWorkbook<XlsxReader>(config);
        return;
    }
    if (kind == InputKind::Xls) {
        openWorkbook<XlsReader>(config);
        return;
    }
    if (kind == InputKind::Ods) {
        auto ods = std::make_unique<OdsReader>(config.input);
        share_ = [r = ods.get()] { return r->progress(); };
        reader_ = std::move(ods);
        return;
    }
    if (kind == InputKind::SpreadsheetMl) {
        auto xml = std::make_unique<SpreadsheetMlReader>(config.input);
        share_ = [r = xml.get()] { return r->progress(); };
        reader_ = std::move(xml);
        return;
    }
    if (kind == InputKind::Html) {
        auto html = std::make_unique<HtmlTableReader>(config.input, config.encoding, &NamesAnEntry);
        share_ = [r = html.get()] { return r->progress(); };
        reader_ = std::move(html);
        return;
    }
    file_ = config.input.empty() ? std::make_unique<FdSource>()
                                 : std::make_unique<FdSource>(config.input);
    decoder_ = std::make_unique<InputDecoder>(*file_, config.encoding, inputName_);
    int error = 0;
    const std::optional<FileStatus> status =
        config.input.empty() ? std::nullopt : FileStatus::ofPath(config.input, error);
    // The size stays 0 for standard input or a non-regular file, so share_ then answers -1.
    const double size = status && status->isRegular() ? double(status->size()) : 0.0;
    // This counts raw bytes before decoding, so it can be compared with the file size: 500 of 2000
    // bytes gives 0.25.
    share_ = [d = decoder_.get(), size] {
        return size > 0 ? double(d->rawBytesRead()) / size : -1.0;
    };
    // The decoder has taken the mark away; a U+FEFF after it is text.
    reader_ = std::make_unique<CsvReader>(*decoder_, inputName_, config.delimiter,
                                          CsvReader::LeadingMark::Keep);
}

// The sheet --sheet names, by its name or its number from 1; else the first
// whose first rows name a payroll entry. Its first rows, read to tell, are
// handed on to the job through a BufferedRecords.
template <class Reader>
void Pipeline::openWorkbook(const BatchConfig& config) {
    // The first sheet's reader is opened only to learn the sheet names, and it is kept when the
    // first sheet is chosen.
    auto reader = std::make_unique<Reader>(config.input, 0);
    const std::vector<std::string> names = reader->sheetNames();
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : Tr(", ")) + name;
    std::size_t chosen = 0;
    if (!config.sheet.empty()) {
        // names.size() marks that no sheet has that name.
        chosen = names.size();
        for (std::size_t i = 0; i < names.size(); ++i) {
            // With duplicate names the last match wins.
            if (names[i] == config.sheet) chosen = i;
        }
        // A number is tried only when no name matches, and fewer than 6 digits keeps stoul in
        // range. "3" gives index 2, while "0" wraps below zero and fails the check that follows.
        if (chosen == names.size() &&
            config.sheet.find_first_not_of("0123456789") == std::string::npos &&
            config.sheet.size() < 6) {
            chosen = std::size_t(std::stoul(config.sheet)) - 1;
        }
        if (chosen >= names.size()) {
            throw BatchError(Format(Tr("%s: the workbook has no sheet %s; its sheets are %s"),
                                    inputName_.c_str(), config.sheet.c_str(), list.c_str()));
        }
        if (chosen != 0) reader = std::make_unique<Reader>(config.input, chosen);
        // A sheet named by --sheet is not probed; the buffer only passes its rows on.
        probe_ = std::make_unique<BufferedRecords>(*reader);
    } else {
        for (std::size_t i = 0;; ++i) {
            if (i > 0) reader = std::make_unique<Reader>(config.input, i);
            probe_ = std::make_unique<BufferedRecords>(*reader);
            // Each sheet's first kRowsLookedAt rows are buffered so that, if this sheet is chosen,
            // the job still sees them.
            if (HeaderLocator::namesAnEntry(probe_->fill(HeaderLocator::kRowsLookedAt),
                                            &wording_)) {
                chosen = i;
                break;
            }
            // After the last sheet: a workbook of one sheet keeps it anyway, and any other throws,
            // even one with no sheets at all.
            if (i + 1 >= names.size()) {
                if (names.size() == 1) break;  // the job says what the sheet lacks
                throw BatchError(Format(Tr("%s: no sheet names a payroll entry in its first %zu "
                                           "rows; the sheets are %s"),
                                        inputName_.c_str(), HeaderLocator::kRowsLookedAt,
                                        list.c_str()));
            }
        }
        if (chosen > 0 && !config.quiet) {
            std::fprintf(diagnostics_, "lanchou-batch: %s\n",
                         Format(Tr("%s: sheet %zu, %s, is read; the sheets before it name no "
                                   "payroll entry"),
                                inputName_.c_str(), chosen + 1, names[chosen].c_str())
                             .c_str());
        }
    }
    // share_ follows the reader actually kept, not the ones dropped while probing.
    share_ = [r = reader.get()] { return r->progress(); };
    sheetReader_ = std::move(reader);
}

void Pipeline::openOutput(const BatchConfig& config) {
    // CSV goes out in the encoding the user named, else as UTF-8 with a mark.
    ByteSink* sink = &outFile_->sink();
    OutputOptions outputOptions;
    outputOptions.tableOnly = config.tableOnly;
    if (config.outputKind == OutputKind::Csv) {
        // A non-UTF-8 encoding puts a RecodingSink between the writer and the file, and encoder_
        // keeps it alive while the writer holds it. Other output kinds get neither this nor the
        // mark.
        if (!config.encoding.empty() && !IsUtf8Name(config.encoding)) {
            encoder_ = std::make_unique<RecodingSink>(*sink, config.encoding);
            sink = encoder_.get();
        } else {
            outputOptions.byteOrderMark = true;
        }
    }
    writer_ = CreateRowWriter(config.outputKind, *sink, outputOptions);
}

bool Pipeline::run() {
    // For a workbook the probe replays the buffered rows first and then reads on from the sheet.
    RecordReader& reader = probe_ ? static_cast<RecordReader&>(*probe_) : *reader_;
    const bool allComputed = job_->run(reader, *writer_);
    // The summary is written even when rows were refused.
    writer_->end(RunSummary{job_->rowsComputed(), job_->rowsRefused(), job_->warnings()});
    // commit follows end, so the output is put in place only when complete; an exception from the
    // job or the writer skips it.
    outFile_->commit();
    return allComputed;
}

}  // namespace lanchou::cli
