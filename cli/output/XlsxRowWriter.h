#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cli/io/ByteSink.h"
#include "cli/output/RowWriter.h"
#include "cli/output/RunTotals.h"
#include "platform/UnnamedTemporaryFile.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace lanchou::cli {

// The table as an Office Open XML workbook (.xlsx), written by libxlsxwriter
// in its constant-memory mode: rows go out as they come.
//
// The table sheet is named after the input's sheet (工资表 for CSV). Plain
// decimals are numbers in a format that shows them as written ("8353.44"
// with 0.00, a tax of "0" with 0); workbook numbers and dates keep their
// kind and plain formats; every other cell is text. Under the bold, frozen
// header with its autofilter come the rows, then a 合计 row of SUM formulas
// over the amount columns whose cached values are the exact sums. It prints
// on A4 landscape, one page wide, the header on every page.
//
// With the hand-out sheets, a 工资条 sheet gets each employee's slip (the
// header and their row, bordered) as the rows pass, with page breaks
// between slips only (工资条2 and on where a sheet's rows run out), and a
// 汇总 sheet gets the totals and charts at the end.
//
// Column widths must be fixed before the first row, so the first rows are
// held back to measure them. The finished file is handed to the sink in end().
class XlsxRowWriter : public RowWriter {
public:
    static constexpr long kMaxRows = 1048576;  // of a sheet, header included
    static constexpr std::size_t kMaxColumns = 16384;
    static constexpr std::size_t kRowsMeasured = 500;

    enum class Sheets { TableOnly, HandOut };

    // Throws BatchError when no temporary file can be made.
    explicit XlsxRowWriter(ByteSink& sink, Sheets sheets = Sheets::TableOnly);
    ~XlsxRowWriter() override;
    XlsxRowWriter(const XlsxRowWriter&) = delete;
    XlsxRowWriter& operator=(const XlsxRowWriter&) = delete;

    // Throw BatchError for a table a sheet cannot hold (too many rows or
    // columns, a text over 32,767 characters).
    void begin(const TableDescription& table) override;
    void write(std::span<const OutputCell> cells, RowKind kind) override;
    void end(const RunSummary& summary) override;

private:
    struct HeldRow {
        std::vector<std::string> texts;
        std::vector<std::string> formats;
        std::vector<CellType> types;
        RowKind kind;
    };
    enum class Style { Plain, Slip };

    void startSheets();
    void put(std::span<const OutputCell> cells, RowKind kind);
    void putCell(lxw_worksheet* sheet, long row, std::size_t column, const OutputCell& cell,
                 Style style);
    lxw_format* formatFor(const std::string& code, Style style);
    void putSlip(std::span<const OutputCell> cells);
    void setUpSlips();
    void breakSlipPages();
    void writeTotalsRow();
    void writeSummary(const RunSummary& summary);
    void check(int error, std::size_t column);

    ByteSink& sink_;
    Sheets sheets_;
    platform::UnnamedTemporaryFile scratch_;  // where the library writes the workbook
    lxw_workbook* book_ = nullptr;
    lxw_worksheet* table_ = nullptr;
    lxw_worksheet* summary_ = nullptr;
    lxw_worksheet* slips_ = nullptr;
    std::string tableName_;
    std::string summaryName_;
    lxw_format* bold_ = nullptr;
    lxw_format* slipHeader_ = nullptr;
    lxw_format* totalFormat_ = nullptr;
    std::map<std::string, lxw_format*> formats_[2];  // by number format code, per style
    TableDescription description_;
    std::unique_ptr<RunTotals> totals_;
    std::vector<double> widths_;
    std::vector<HeldRow> heldBack_;  // rows before the widths are known
    bool started_ = false;
    long nextRow_ = 0;
    long nextSlipRow_ = 0;
    long slipsPerPage_ = 0;
    double slipScale_ = 100;
    int slipSheets_ = 1;  // 工资条, then 工资条2, … when one sheet is full
    std::string text_;    // one cell, NUL-terminated for the library
    std::vector<OutputCell> cells_;
};

}  // namespace lanchou::cli
