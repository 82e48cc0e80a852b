#include "cli/config/Pipeline.h"

#include <ctime>
#include <optional>
#include <string_view>
#include <vector>

#include "cli/config/PreviousRuns.h"
#include "cli/diag/Messages.h"
#include "cli/input/ContentSniffer.h"
#include "cli/input/CsvReader.h"
#include "cli/input/HtmlTableReader.h"
#include "cli/input/OdsReader.h"
#include "cli/input/SpreadsheetMlReader.h"
#include "cli/input/XlsReader.h"
#include "cli/input/XlsxReader.h"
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
    const std::optional<FileStatus> status = FileStatus::ofPath(path, error);
    if (!status || !status->isRegular()) return InputKind::Csv;
    return ContentSniffer::sniffFile(path);
}

// An HTML page may hold several tables: the one with a header is the staff.
bool NamesAnEntry(const std::vector<std::string_view>& cells) {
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
    openInput(config);
    openOutput(config);
    if (!config.quiet && FileDescriptor::isTerminal(FileDescriptor::kStandardError))
        progress_ = std::make_unique<ProgressLine>(diagnostics_, share_);
    JobOptions jobOptions;
    jobOptions.strict = config.strict;
    jobOptions.headers = config.headers;
    jobOptions.progress = progress_.get();
    if (config.tax == BatchConfig::Tax::Law2019) {
        years_ = std::make_unique<EmployeeYears>();
        PreviousRuns::read(config.previous, config.encoding, *years_);
        // A table without months is this month's, by the local calendar.
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        tax_ = std::make_unique<CurrentLawTax>(
            *years_, diagnostics_,
            TaxCellReader::YearMonth{local.tm_year + 1900, local.tm_mon + 1});
        tax_->setProgress(progress_.get());
        jobOptions.tax = tax_.get();
    }
    job_ = std::make_unique<BatchJob>(inputName_, diagnostics_, jobOptions);
}

Pipeline::~Pipeline() = default;

void Pipeline::openInput(const BatchConfig& config) {
    const InputKind kind = config.input.empty() ? InputKind::Csv : KindOfFile(config.input);
    if (kind == InputKind::Xlsx) {
        auto xlsx = std::make_unique<XlsxReader>(config.input);
        share_ = [r = xlsx.get()] { return r->progress(); };
        reader_ = std::move(xlsx);
        return;
    }
    if (kind == InputKind::Xls) {
        auto xls = std::make_unique<XlsReader>(config.input);
        share_ = [r = xls.get()] { return r->progress(); };
        reader_ = std::move(xls);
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
    const double size = status && status->isRegular() ? double(status->size()) : 0.0;
    share_ = [d = decoder_.get(), size] {
        return size > 0 ? double(d->rawBytesRead()) / size : -1.0;
    };
    // The decoder has taken the mark away; a U+FEFF after it is text.
    reader_ = std::make_unique<CsvReader>(*decoder_, inputName_, config.delimiter,
                                          CsvReader::LeadingMark::Keep);
}

void Pipeline::openOutput(const BatchConfig& config) {
    // CSV goes out in the encoding the user named, else as UTF-8 with a mark.
    ByteSink* sink = &outFile_->sink();
    OutputOptions outputOptions;
    outputOptions.tableOnly = config.tableOnly;
    if (config.outputKind == OutputKind::Csv) {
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
    const bool allComputed = job_->run(*reader_, *writer_);
    writer_->end(RunSummary{job_->rowsComputed(), job_->rowsRefused(), job_->warnings()});
    outFile_->commit();
    return allComputed;
}

}  // namespace lanchou::cli
