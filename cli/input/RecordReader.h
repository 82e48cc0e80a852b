#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lanchou::cli {

// What a workbook cell held. CSV knows only text.
enum class CellKind : std::uint8_t {
    Empty,
    Text,
    Number,    // the text is the shortest decimal that reads back to the same double
    Date,      // the text is its ISO form (2026-03-01, or with a time)
    Boolean,   // the text is TRUE or FALSE
    Error,     // a formula's error result; the text is as the spreadsheet shows it (#DIV/0!)
    NoResult,  // a formula whose result the file does not hold; the text is empty
};

// The facts of one workbook cell beside its text.
struct CellFacts {
    CellKind kind = CellKind::Text;
    bool formula = false;     // the cell is a formula; its text is the stored result
    std::string_view format;  // number format code ("#,##0.00", "0%"); empty for General
};

struct CsvRecord {
    std::vector<std::string_view> cells;  // valid until the next call of next()
    long line = 0;                        // line (or sheet row) the record starts on
    // Workbook input: cells that held a date, given as its ISO text. A date
    // is no payroll figure; where it stands in an entry column the row is
    // refused.
    std::vector<std::size_t> dateColumns;
    // Workbook input: one entry per cell, valid until the next call of
    // next(). Empty for CSV, where every cell is text.
    std::vector<CellFacts> facts;
};

// Where the table comes from, one record at a time: CSV text or a workbook.
class RecordReader {
public:
    virtual ~RecordReader() = default;
    // False at the end. Throws BatchError when the input cannot be read on.
    virtual bool next(CsvRecord& record) = 0;
    // The sheet the records come from, for messages (工资表!E3) and for
    // naming the output's sheet; empty for CSV.
    virtual std::string sheetName() const { return {}; }
};

}  // namespace lanchou::cli
