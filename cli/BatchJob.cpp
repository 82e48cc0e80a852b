/*
 * Turns CSV records into output rows. mapHeader matches each header cell to an input entry, then
 * run echoes every row's cells, padded or cut to the header width, and appends the payroll
 * results, or empty results and a diagnostic line when the row cannot be computed. The views
 * handed to the writer point into the reader's buffer and into results_, so each row is written
 * before the next record is read.
 */
#include "cli/BatchJob.h"

#include <string_view>

#include "cli/BatchError.h"
#include "payroll/PayrollCalculator.h"

namespace lanchou::cli {
namespace {

// Only spaces and tabs are trimmed, so a header cell " Bonus\t" still matches.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Folds ASCII letters only; other bytes, such as those of UTF-8 captions, must match exactly.
bool SameAsciiNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The first matching entry wins; -1 means the column is no entry, and run still echoes it.
int EntryNamed(std::string_view name) {
    name = Trim(name);
    for (std::size_t i = 0; i < payroll::kInputFields.size(); ++i) {
        if (SameAsciiNoCase(name, payroll::kInputFields[i].name) ||
            name == payroll::kInputFields[i].caption) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The working-day field of the window starts at this text.
constexpr std::string_view kDefaultWorkingDays = "21.75";

}  // namespace

BatchJob::BatchJob(std::string inputName, std::FILE* diagnostics)
    : inputName_(std::move(inputName)), diagnostics_(diagnostics) {
    columnOf_.fill(-1);
}

void BatchJob::report(long line, const std::string& message) {
    std::fprintf(diagnostics_, "lanchou-batch: %s:%ld: %s\n", inputName_.c_str(), line,
                 message.c_str());
}

void BatchJob::mapHeader(const CsvRecord& header) {
    width_ = header.cells.size();
    for (std::size_t col = 0; col < header.cells.size(); ++col) {
        int entry = EntryNamed(header.cells[col]);
        if (entry < 0) continue;
        // Two columns for one entry cannot be resolved, so the whole input is refused; columns are
        // reported counting from 1.
        if (columnOf_[static_cast<std::size_t>(entry)] >= 0) {
            int first = columnOf_[static_cast<std::size_t>(entry)];
            throw BatchError(inputName_ + ":" + std::to_string(header.line) + ": columns " +
                             std::to_string(first + 1) + " and " + std::to_string(col + 1) +
                             " both hold " +
                             payroll::kInputFields[static_cast<std::size_t>(entry)].name + " (" +
                             payroll::kInputFields[static_cast<std::size_t>(entry)].caption + ")");
        }
        columnOf_[static_cast<std::size_t>(entry)] = static_cast<int>(col);
    }
}

bool BatchJob::run(CsvReader& reader, RowWriter& writer) {
    CsvRecord record;
    if (!reader.next(record)) {
        throw BatchError(inputName_ + ":1: no header row (the input is empty)");
    }
    mapHeader(record);

    std::vector<std::string_view> out;
    out.reserve(width_ + payroll::kResultFields.size());
    // The header's own cells come first, unknown columns included, then one name per result.
    out.assign(record.cells.begin(), record.cells.end());
    for (const auto& f : payroll::kResultFields) out.emplace_back(f.name);
    writer.header(out);

    bool allComputed = true;
    std::array<std::string_view, 21> texts;
    while (reader.next(record)) {
        const auto& cells = record.cells;
        for (std::size_t e = 0; e < texts.size(); ++e) {
            int col = columnOf_[e];
            if (col < 0) {
                // Only an absent working-day column falls back to the window's starting text; a
                // present but empty cell stays empty.
                texts[e] = e == 20 ? kDefaultWorkingDays : std::string_view();
            } else {
                // A row shorter than the header reads its missing entries as empty.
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
        // Cells past the header that are empty, such as a trailing comma, are dropped without a
        // message; any non-empty one stops the row from being computed.
        for (std::size_t c = width_; c < cells.size(); ++c) extra = extra || !cells[c].empty();

        bool computed = false;
        if (extra) {
            report(record.line,
                   "the row has more cells than the header; the extra cells are "
                   "left out and the row is not computed");
        } else if (auto error = payroll::CalculatePayroll(texts, results_)) {
            report(record.line, error->message);
        } else {
            computed = true;
        }
        if (computed) {
            for (std::size_t r = 0; r < payroll::kResultFields.size(); ++r)
                out.push_back(results_[r]);
        } else {
            allComputed = false;
            // A failed row gets empty result cells so its columns line up with the header.
            out.resize(width_ + payroll::kResultFields.size());
        }
        writer.row(out);
        ++rows_;
    }
    return allComputed;
}

}  // namespace lanchou::cli
