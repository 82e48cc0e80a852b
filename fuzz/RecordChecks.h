#pragma once

#include <unistd.h>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "FuzzCheck.h"
#include "cli/diag/BatchError.h"
#include "cli/input/ReadLimits.h"
#include "cli/input/RecordReader.h"

namespace fuzz {

// A file of this process's own, for readers that take a path.
inline std::string WriteScratch(const char* name, const char* data, std::size_t size) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("lanchou-fuzz-" + std::to_string(::getpid()) + "-" + name))
                                 .string();
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(data, std::streamsize(size));
    return path;
}

// What every workbook reader promises of its records, whatever the file:
// one fact per cell, kinds that agree with the texts, rows in order within
// the sheet's bounds, texts no longer than a cell holds.
inline void CheckRecords(lanchou::cli::RecordReader& reader) {
    using lanchou::cli::CellKind;
    lanchou::cli::CsvRecord record;
    long last = 0;
    while (reader.next(record)) {
        FUZZ_CHECK(record.line > last && record.line <= lanchou::cli::kMaxRows, "row %ld after %ld",
                   record.line, last);
        last = record.line;
        FUZZ_CHECK(record.cells.size() == record.facts.size(), "%zu cells, %zu facts",
                   record.cells.size(), record.facts.size());
        FUZZ_CHECK(record.cells.size() <= lanchou::cli::kMaxColumns, "%zu cells",
                   record.cells.size());
        for (std::size_t i = 0; i < record.cells.size(); ++i) {
            const std::string_view cell = record.cells[i];
            const CellKind kind = record.facts[i].kind;
            FUZZ_CHECK(cell.size() <= lanchou::cli::kMaxCellBytes, "a text of %zu bytes",
                       cell.size());
            FUZZ_CHECK((kind == CellKind::Empty || kind == CellKind::NoResult) == cell.empty(),
                       "row %ld cell %zu: kind %d with text \"%.*s\"", record.line, i, int(kind),
                       int(cell.size()), cell.data());
            if (kind == CellKind::Number) {
                double v = 0;
                const auto r = std::from_chars(cell.data(), cell.data() + cell.size(), v);
                FUZZ_CHECK(r.ec == std::errc() && r.ptr == cell.data() + cell.size(),
                           "number cell \"%.*s\"", int(cell.size()), cell.data());
            }
        }
        for (const std::size_t d : record.dateColumns) {
            FUZZ_CHECK(d < record.cells.size() && record.facts[d].kind == CellKind::Date,
                       "date column %zu", d);
        }
    }
}

}  // namespace fuzz
