/*
 * Builds an .xlsx workbook with libxlsxwriter in constant-memory mode into an unnamed scratch
 * file, and copies that file to the sink only in end(). The first kRowsMeasured data rows are held
 * in heldBack_ so startSheets() can size the columns from them before any row is laid down. From
 * then on each row goes straight through put() to the table sheet and, with Sheets::HandOut, to a
 * three-row payslip on the slip sheet. RunTotals gathers every row's amounts; end() uses them as
 * cached values for the 合计 formulas and the 汇总 sheet's formulas and charts. It then closes the
 * workbook and streams the file out.
 */
#include "cli/output/XlsxRowWriter.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "cli/diag/BatchError.h"
#include "cli/diag/Messages.h"
#include "cli/output/CellValue.h"
#include "cli/output/FormatCode.h"
#include "xls/PlainNumber.h"

namespace lanchou::cli {
namespace {

constexpr const char* kTableSheet = "工资表";
constexpr const char* kSummarySheet = "汇总";
constexpr const char* kSlipSheet = "工资条";
constexpr std::uint8_t kA4 = 9;
// The summary's charts stand right of its tables (A to G).
constexpr lxw_col_t kChartColumn = 8;
// Payslip rows in points: header and figures, then the gap to cut along.
constexpr double kSlipRowHeight = 18;
constexpr double kSlipGapHeight = 12;
// Payslip page margins in inches, and A4 landscape's printable area in points.
constexpr double kSlipSideMargin = 0.5, kSlipTopMargin = 0.6;
// A4 landscape is 842 by 595 points and margins are inches times 72, so this is 842 − 72 = 770
// wide and 595 − 86.4 = 508.6 high.
constexpr double kPrintableWidth = 842 - 2 * 72 * kSlipSideMargin;
constexpr double kPrintableHeight = 595 - 2 * 72 * kSlipTopMargin;

// Width in character cells as a spreadsheet shows the text: CJK and
// full-width characters take two.
std::size_t DisplayWidth(std::string_view s) {
    std::size_t width = 0;
    // The lead byte decides step and width: ASCII takes 1 byte of width 1, 0x80–0xDF steps 2 bytes
    // with width 1, and longer sequences count 2. For example, "工资" is 6 bytes of width 4.
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++width;
            ++i;
        } else if (c < 0xE0) {
            ++width;
            i += 2;
        } else {
            width += 2;
            i += c < 0xF0 ? 3 : 4;
        }
    }
    return width;
}

// A column's width in points as Excel lays it out (7-pixel digits).
double WidthInPoints(double characters) { return (std::floor(characters * 7 + 0.5) + 5) * 0.75; }

// Wraps a sheet name in single quotes for a formula reference and doubles any quote inside, so a'b
// becomes 'a''b'.
std::string Quoted(std::string_view sheet) {
    std::string out = "'";
    for (char c : sheet) {
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

std::string ColumnName(std::size_t column) {
    char name[LXW_MAX_COL_NAME_LENGTH];
    // The last argument 0 asks for bare letters without $: column 0 gives "A", 27 gives "AB".
    lxw_col_to_name(name, lxw_col_t(column), 0);
    return name;
}

// Rows first..last (zero-based) of a column, as A1 text: "C2:C61".
std::string ColumnRange(std::size_t column, long first, long last, bool absolute = false) {
    // Absolute puts $ before both column and row: ColumnRange(2, 1, 60, true) gives "$C$2:$C$61".
    const std::string c = (absolute ? "$" : "") + ColumnName(column);
    const std::string r = absolute ? "$" : "";
    return c + r + std::to_string(first + 1) + ":" + c + r + std::to_string(last + 1);
}

// A COUNTIF criterion that matches exactly this text: no wildcard, no
// comparison, inside a formula's quotes.
std::string ExactCriterion(std::string_view text) {
    // A leading = makes COUNTIF compare for equality. *, ? and ~ are escaped with ~, and " is
    // doubled for the formula string, so a*b becomes "=a~*b".
    std::string out = "\"=";
    for (char c : text) {
        if (c == '*' || c == '?' || c == '~') out += '~';
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string Grouped(double v) {
    char buf[64];
    // Rounded to whole units on the absolute value, so the sign is added once at the end. For
    // example, 1234567.8 gives "1234568" and then "1,234,568".
    std::snprintf(buf, sizeof buf, "%.0f", std::fabs(v));
    std::string digits = buf, out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit that has a multiple of three digits after it.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return v < 0 ? "-" + out : out;
}

bool IsAmountResult(const TableColumn& c) {
    // Amount columns that are results or working figures are the ones the summary reports.
    return c.amount && (c.role == ColumnRole::Result || c.role == ColumnRole::Working);
}

}  // namespace

XlsxRowWriter::XlsxRowWriter(ByteSink& sink, Sheets sheets) : sink_(sink), sheets_(sheets) {
    // error() holds the system error code that strerror turns into the message.
    if (!scratch_.ok()) {
        throw BatchError(Format(Tr("cannot make a temporary file for the workbook: %s"),
                                std::strerror(scratch_.error())));
    }
    // The library wants a file name; this one reaches the unnamed file, so
    // nothing is left behind whatever happens.
    const std::string name = scratch_.openablePath();
    lxw_workbook_options options{};
    // In constant-memory mode each sheet must be filled in row order; every writer below only
    // moves downward.
    options.constant_memory = LXW_TRUE;
    book_ = workbook_new_opt(name.c_str(), &options);
    if (book_ == nullptr) throw BatchError(Tr("cannot start the workbook"));
    // Formats are made once and shared: bold headings, bordered centred grey slip headings, and
    // bold two-place totals.
    bold_ = workbook_add_format(book_);
    format_set_bold(bold_);
    slipHeader_ = workbook_add_format(book_);
    format_set_bold(slipHeader_);
    format_set_border(slipHeader_, LXW_BORDER_THIN);
    format_set_align(slipHeader_, LXW_ALIGN_CENTER);
    format_set_bg_color(slipHeader_, 0xF2F2F2);
    totalFormat_ = workbook_add_format(book_);
    format_set_bold(totalFormat_);
    format_set_num_format(totalFormat_, "0.00");
}

XlsxRowWriter::~XlsxRowWriter() {
    // end() nulls book_ before workbook_close, so only a workbook that was never closed is freed
    // here.
    if (book_) lxw_workbook_free(book_);
}

void XlsxRowWriter::check(int error, std::size_t column) {
    if (error == LXW_NO_ERROR) return;
    // nextRow_ names the row; with the header at row 0 it is the one-based data row number.
    if (error == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED) {
        throw BatchError(Format(Tr("row %ld, column %zu: text longer than 32,767 characters, the "
                                   "most a workbook cell holds (write CSV instead)"),
                                nextRow_, column + 1));
    }
    throw BatchError(
        Format(Tr("cannot write the workbook: %s"), lxw_strerror(static_cast<lxw_error>(error))));
}

void XlsxRowWriter::begin(const TableDescription& table) {
    if (table.columns.size() > kMaxColumns) {
        throw BatchError(Format(Tr("a workbook sheet holds at most %zu columns; the output would "
                                   "have %zu (write CSV instead)"),
                                kMaxColumns, table.columns.size()));
    }
    description_ = table;
    totals_ = std::make_unique<RunTotals>(description_);
    tableName_ = kTableSheet;
    // A name libxlsxwriter rejects, such as one too long or with forbidden characters, falls back
    // to kTableSheet.
    if (!table.sheetName.empty() &&
        workbook_validate_sheet_name(book_, table.sheetName.c_str()) == LXW_NO_ERROR)
        tableName_ = table.sheetName;
    table_ = workbook_add_worksheet(book_, tableName_.c_str());
    if (sheets_ == Sheets::HandOut) {
        // An input sheet may itself be called 汇总 or 工资条.
        auto name = [this](std::string n) { return n == tableName_ ? n + "2" : n; };
        // summaryName_ is kept because the summary's charts refer to their data by sheet name.
        summaryName_ = name(kSummarySheet);
        summary_ = workbook_add_worksheet(book_, summaryName_.c_str());
        slips_ = workbook_add_worksheet(book_, name(kSlipSheet).c_str());
    }
    // workbook_add_worksheet returns null on failure, such as a duplicate name.
    if (!table_ || (sheets_ == Sheets::HandOut && (!summary_ || !slips_)))
        throw BatchError(Tr("cannot start the workbook"));
}

void XlsxRowWriter::write(std::span<const OutputCell> cells, RowKind kind) {
    // totals_ is set only by begin().
    if (!totals_) throw std::logic_error("row before begin");
    if (cells.size() > kMaxColumns) {
        throw BatchError(Format(Tr("a workbook sheet holds at most %zu columns; the output would "
                                   "have %zu (write CSV instead)"),
                                kMaxColumns, cells.size()));
    }
    if (kind == RowKind::Totals) return;  // the 合计 row below holds the true totals
    // Each field is stored in heldBack_ so the row can be replayed once widths are known.
    // startSheets() replays them at kRowsMeasured rows, or end() does if fewer came.
    if (!started_) {
        HeldRow held{{}, {}, {}, kind};
        for (const OutputCell& c : cells) {
            held.texts.emplace_back(c.text);
            held.formats.emplace_back(c.format);
            held.types.push_back(c.type);
        }
        heldBack_.push_back(std::move(held));
        if (heldBack_.size() >= kRowsMeasured) startSheets();
        return;
    }
    put(cells, kind);
}

void XlsxRowWriter::startSheets() {
    started_ = true;
    // Widths from the header and the rows held back, within sensible bounds.
    std::size_t columns = description_.columns.size();
    // A row wider than the header still gets a width for its extra columns.
    for (const auto& r : heldBack_) columns = std::max(columns, r.texts.size());
    std::vector<std::size_t> width(columns, 0);
    for (std::size_t c = 0; c < description_.columns.size(); ++c)
        width[c] = DisplayWidth(description_.columns[c].heading) + 2;
    for (const auto& r : heldBack_) {
        for (std::size_t c = 0; c < r.texts.size(); ++c) {
            std::size_t w = DisplayWidth(r.texts[c]) + 1;
            if (r.types[c] == CellType::Number) w += w / 3;  // room for grouping and signs
            width[c] = std::max(width[c], w);
        }
    }
    // An amount column also holds its total: room for 999,999,999.99 in bold.
    for (std::size_t c = 0; c < description_.columns.size(); ++c)
        if (description_.columns[c].amount) width[c] = std::max<std::size_t>(width[c], 13);
    widths_.assign(columns, 0);
    double slipWidth = 0;
    for (std::size_t c = 0; c < columns; ++c) {
        // Clamped to 6–60. The same widths go to the slip sheets, and slipWidth sums them in
        // points to scale the slips.
        widths_[c] = static_cast<double>(std::clamp<std::size_t>(width[c], 6, 60));
        const auto col = static_cast<lxw_col_t>(c);
        check(worksheet_set_column(table_, col, col, widths_[c], nullptr), c);
        slipWidth += WidthInPoints(widths_[c]);
    }

    // The table: frozen below the header and right of who the row is about.
    worksheet_freeze_panes(table_, 1, lxw_col_t(description_.identityColumns()));
    worksheet_set_landscape(table_);
    worksheet_set_paper(table_, kA4);
    // One page wide and as many tall as needed. Row 0 repeats on every printed page, and the
    // footer centres the page number and page count.
    worksheet_fit_to_pages(table_, 1, 0);
    check(worksheet_repeat_rows(table_, 0, 0), 0);
    check(worksheet_set_footer(table_, "&C第 &P 页，共 &N 页"), 0);
    for (std::size_t c = 0; c < description_.columns.size(); ++c) {
        text_.assign(description_.columns[c].heading);
        check(worksheet_write_string(table_, 0, static_cast<lxw_col_t>(c), text_.c_str(), bold_),
              c);
    }
    nextRow_ = 1;

    if (slips_) {
        // Fitted to the width by a scale of our own: Excel ignores manual
        // page breaks under "fit to page", and the breaks are what keep a
        // slip whole. LibreOffice lays the same columns out about 30% wider
        // than Excel; the slack keeps the slip on the page in both.
        slipScale_ = std::clamp(std::floor(100 * kPrintableWidth / (slipWidth * 1.4)), 10.0, 100.0);
        const double slip = 2 * kSlipRowHeight + kSlipGapHeight;
        // A slip is 48 points, 26.4 at 55 percent, so 0.95 * 508.6 / 26.4 gives 18 slips per page.
        // At least one slip always fits on a page.
        slipsPerPage_ = std::max(1L, long(0.95 * kPrintableHeight / (slip * slipScale_ / 100)));
        setUpSlips();
    }

    std::vector<HeldRow> held;
    // Swapped out so heldBack_ is empty; with started_ set, no row goes back to it.
    held.swap(heldBack_);
    for (const HeldRow& r : held) {
        cells_.resize(r.texts.size());
        for (std::size_t c = 0; c < r.texts.size(); ++c)
            cells_[c] = OutputCell{r.texts[c], r.types[c], r.formats[c]};
        std::vector<OutputCell> cells = cells_;
        put(cells, r.kind);
    }
}

lxw_format* XlsxRowWriter::formatFor(const std::string& code, Style style) {
    // Plain and slip formats are cached apart because a slip format adds a border to the same
    // number code.
    auto& cache = formats_[style == Style::Slip ? 1 : 0];
    if (auto it = cache.find(code); it != cache.end()) return it->second;
    lxw_format* f = nullptr;
    // An empty code in Plain style maps to nullptr, the default format, and is cached too.
    if (!code.empty() || style == Style::Slip) {
        f = workbook_add_format(book_);
        if (!code.empty()) format_set_num_format(f, code.c_str());
        if (style == Style::Slip) format_set_border(f, LXW_BORDER_THIN);
    }
    cache.emplace(code, f);
    return f;
}

void XlsxRowWriter::putCell(lxw_worksheet* sheet, long row, std::size_t column,
                            const OutputCell& cell, Style style) {
    const auto r = static_cast<lxw_row_t>(row);
    const auto col = static_cast<lxw_col_t>(column);
    if (cell.text.empty()) {
        // A blank slip cell still gets its border so the slip grid stays whole; in the table an
        // empty cell is simply left out.
        if (style == Style::Slip)
            check(worksheet_write_blank(sheet, r, col, formatFor({}, style)), column);
        return;
    }
    // kGeneral is empty: the default format in the table, border only on a slip.
    static const std::string kWhole = "0", kCents = "0.00", kGeneral;
    switch (cell.type) {
        case CellType::Auto:
            if (const auto n = xls::PlainNumber::parseDecimal(cell.text)) {
                // Shown as written: "8353.44" with two places, "0" and "5000" with none.
                const std::string& code = n->fractionDigits == 2   ? kCents
                                          : n->fractionDigits == 0 ? kWhole
                                                                   : kGeneral;
                check(worksheet_write_number(sheet, r, col, n->value(), formatFor(code, style)),
                      column);
                return;
            }
            break;
        case CellType::Number:
            if (const auto v = CellValue::of(cell)) {
                // A number format that is not plain is dropped for the default one.
                const std::string code(FormatCode::isPlainNumber(cell.format) ? cell.format
                                                                              : std::string_view());
                check(worksheet_write_number(sheet, r, col, v->number, formatFor(code, style)),
                      column);
                return;
            }
            break;
        case CellType::Date:
            if (const auto v = CellValue::of(cell)) {
                // The flag passed is whether the text runs over 10 characters.
                const std::string code = FormatCode::dateFormat(cell.format, cell.text.size() > 10);
                check(worksheet_write_number(sheet, r, col, v->number, formatFor(code, style)),
                      column);
                return;
            }
            break;
        case CellType::Text:
            break;
    }
    // worksheet_write_string takes a C string, so the text goes through the text_ buffer.
    text_.assign(cell.text);
    check(worksheet_write_string(sheet, r, col, text_.c_str(), formatFor({}, style)), column);
}

void XlsxRowWriter::put(std::span<const OutputCell> cells, RowKind kind) {
    // One row stays free for the 合计 row.
    if (nextRow_ >= kMaxRows - 1) {
        throw BatchError(Format(Tr("a workbook sheet holds at most %ld rows; the table has more "
                                   "(write CSV instead)"),
                                kMaxRows));
    }
    for (std::size_t c = 0; c < cells.size(); ++c)
        putCell(table_, nextRow_, c, cells[c], Style::Plain);
    totals_->add(cells, kind);
    ++nextRow_;
    // Only employee rows get a payslip.
    if (slips_ && kind == RowKind::Employee) putSlip(cells);
}

void XlsxRowWriter::setUpSlips() {
    // The slip columns match the table's, which is what slipScale_ was computed from.
    for (std::size_t c = 0; c < widths_.size(); ++c)
        check(worksheet_set_column(slips_, lxw_col_t(c), lxw_col_t(c), widths_[c], nullptr), c);
    worksheet_set_landscape(slips_);
    worksheet_set_paper(slips_, kA4);
    worksheet_set_margins(slips_, kSlipSideMargin, kSlipSideMargin, kSlipTopMargin, kSlipTopMargin);
    // A fixed scale keeps the manual page breaks in force, which fit-to-page would not.
    worksheet_set_print_scale(slips_, std::uint16_t(slipScale_));
    // Slip rows take the sheet's default height; only the gap is lower.
    worksheet_set_default_row(slips_, kSlipRowHeight, LXW_FALSE);
}

void XlsxRowWriter::breakSlipPages() {
    std::vector<lxw_row_t> breaks;
    // Each slip takes 3 rows, so 18 slips per page put breaks at rows 54, 108 and so on below
    // nextSlipRow_, up to LXW_BREAKS_MAX.
    const long rowsPerPage = 3 * slipsPerPage_;
    for (long at = rowsPerPage; at < nextSlipRow_ && breaks.size() < LXW_BREAKS_MAX;
         at += rowsPerPage)
        breaks.push_back(lxw_row_t(at));
    // worksheet_set_h_pagebreaks reads a zero-terminated list, so 0 closes it. A sheet that fits
    // on one page gets no breaks.
    breaks.push_back(0);
    if (breaks.size() > 1) check(worksheet_set_h_pagebreaks(slips_, breaks.data()), 0);
}

void XlsxRowWriter::putSlip(std::span<const OutputCell> cells) {
    // The full sheet gets its page breaks before a new slip sheet takes over.
    if (nextSlipRow_ + 3 > kMaxRows) {
        // A sheet holds the slips of 349,525 employees; more go on to the next.
        breakSlipPages();
        std::string name = kSlipSheet + std::to_string(++slipSheets_);
        // The table may already bear this name.
        if (name == tableName_) name += "2";
        slips_ = workbook_add_worksheet(book_, name.c_str());
        if (!slips_) throw BatchError(Tr("cannot start the workbook"));
        setUpSlips();
        nextSlipRow_ = 0;
    }
    const auto r = static_cast<lxw_row_t>(nextSlipRow_);
    // The figures row spans the header or the row, whichever is wider; missing cells become
    // bordered blanks.
    const std::size_t n = std::max(cells.size(), description_.columns.size());
    for (std::size_t c = 0; c < description_.columns.size(); ++c) {
        text_.assign(description_.columns[c].heading);
        check(worksheet_write_string(slips_, r, lxw_col_t(c), text_.c_str(), slipHeader_), c);
    }
    for (std::size_t c = 0; c < n; ++c)
        putCell(slips_, nextSlipRow_ + 1, c, c < cells.size() ? cells[c] : OutputCell{},
                Style::Slip);
    // Only the gap row is set; slip rows take the default 18 points.
    check(worksheet_set_row(slips_, r + 2, kSlipGapHeight, nullptr), 0);
    nextSlipRow_ += 3;
}

void XlsxRowWriter::writeTotalsRow() {
    const long lastData = nextRow_ - 1;
    const auto& columns = description_.columns;
    // The autofilter covers the header and data; the max calls keep it valid as row 0, column 0
    // when there is no data.
    check(worksheet_autofilter(table_, 0, 0, lxw_row_t(std::max(lastData, 0L)),
                               lxw_col_t(std::max<std::size_t>(columns.size(), 1) - 1)),
          0);
    const bool amounts =
        std::any_of(columns.begin(), columns.end(), [](const TableColumn& c) { return c.amount; });
    // lastData below 1 means no data row was written.
    if (lastData < 1 || !amounts) return;  // nothing to add up
    const auto row = static_cast<lxw_row_t>(nextRow_);
    std::size_t label = 0;
    while (label < columns.size() && columns[label].amount) ++label;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (c == label) {
            check(worksheet_write_string(table_, row, lxw_col_t(c), "合计", bold_), c);
        } else if (columns[c].amount) {
            // With 60 data rows, nextRow_ is 61, the range is C2:C61 and 合计 lands in row 62. The
            // cached sum shows before any recalculation.
            const std::string formula = "=SUM(" + ColumnRange(c, 1, lastData) + ")";
            check(worksheet_write_formula_num(table_, row, lxw_col_t(c), formula.c_str(),
                                              totalFormat_, totals_->column(c).sum()),
                  c);
        }
    }
}

void XlsxRowWriter::writeSummary(const RunSummary& summary) {
    lxw_worksheet* s = summary_;
    const RunTotals& t = *totals_;
    const auto& columns = description_.columns;
    const long lastData = nextRow_ - 1;
    // The prefix for formula references into the table sheet, such as '工资表'!.
    const std::string table = Quoted(tableName_) + "!";
    const std::string& sheet = summaryName_;
    lxw_format* title = workbook_add_format(book_);
    format_set_bold(title);
    format_set_font_size(title, 14);
    lxw_format* money = workbook_add_format(book_);
    format_set_num_format(money, "#,##0.00");
    lxw_format* count = workbook_add_format(book_);
    format_set_num_format(count, "0");
    // Column A is 18 wide for the headings, and B to G are 13 each.
    worksheet_set_column(s, 0, 0, 18, nullptr);
    worksheet_set_column(s, 1, 6, 13, nullptr);
    worksheet_set_landscape(s);
    worksheet_set_paper(s, kA4);
    worksheet_fit_to_pages(s, 1, 0);

    lxw_row_t r = 0;
    auto label = [&](lxw_row_t row, lxw_col_t col, const std::string& text, lxw_format* f) {
        check(worksheet_write_string(s, row, col, text.c_str(), f), col);
    };
    auto number = [&](lxw_row_t row, lxw_col_t col, double v, lxw_format* f) {
        check(worksheet_write_number(s, row, col, v, f), col);
    };
    auto formula = [&](lxw_row_t row, lxw_col_t col, const std::string& f, lxw_format* fmt,
                       double cached) {
        check(worksheet_write_formula_num(s, row, col, f.c_str(), fmt, cached), col);
    };
    label(r++, 0, "工资汇总：" + tableName_, title);
    label(r, 0, "人数", bold_);
    number(r++, 1, double(t.employees()), count);
    label(r, 0, "已计算", nullptr);
    number(r++, 1, double(summary.computed), count);
    label(r, 0, "未计算", nullptr);
    number(r++, 1, double(summary.refused), count);
    ++r;

    // Totals, averages, least and greatest of every amount result.
    label(r, 0, "项目", bold_);
    label(r, 1, "合计", bold_);
    label(r, 2, "平均", bold_);
    label(r, 3, "最低", bold_);
    label(r, 4, "最高", bold_);
    ++r;
    // 0 means no stats row; row 0 holds the title, so no stats row is ever 0.
    std::vector<lxw_row_t> totalRowOf(columns.size(), 0);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (!IsAmountResult(columns[c])) continue;
        const AmountStats& a = t.column(c);
        // With no data rows the range covers row 2 alone, so the formulas still point at a valid
        // cell.
        const std::string range = table + ColumnRange(c, 1, std::max(lastData, 1L), true);
        label(r, 0, columns[c].heading, nullptr);
        formula(r, 1, "=SUM(" + range + ")", money, a.sum());
        // AVERAGE, MIN and MAX are written only when values were counted; otherwise those cells
        // stay empty.
        if (a.count() > 0) {
            formula(r, 2, "=AVERAGE(" + range + ")", money, a.average());
            formula(r, 3, "=MIN(" + range + ")", money, a.least());
            formula(r, 4, "=MAX(" + range + ")", money, a.greatest());
        }
        totalRowOf[c] = r++;
    }
    ++r;

    // Where the gross goes.
    lxw_row_t chartRow = 1;
    // These are column indices, negative where the table lacks the column. The pie appears only
    // when all four parts have a stats row and there are employees.
    const int parts[] = {description_.netPay, description_.incomeTax, description_.socialInsurance,
                         description_.housingFund};
    if (t.employees() > 0 && std::all_of(std::begin(parts), std::end(parts), [&](int c) {
            return c >= 0 && totalRowOf[std::size_t(c)] != 0;
        })) {
        label(r, 0, "应付总额去向", bold_);
        label(r, 1, "金额", bold_);
        ++r;
        const lxw_row_t first = r;
        for (int c : parts) {
            const lxw_row_t from = totalRowOf[std::size_t(c)];
            label(r, 0, columns[std::size_t(c)].heading, nullptr);
            // Each value points at its SUM cell in column B of the stats table, so from row 7 this
            // gives =B8.
            formula(r, 1, "=B" + std::to_string(from + 1), money, t.column(std::size_t(c)).sum());
            ++r;
        }
        lxw_chart* pie = workbook_add_chart(book_, LXW_CHART_PIE);
        lxw_chart_series* series = chart_add_series(pie, nullptr, nullptr);
        chart_series_set_categories(series, sheet.c_str(), first, 0, r - 1, 0);
        chart_series_set_values(series, sheet.c_str(), first, 1, r - 1, 1);
        chart_series_set_name(series, "金额");
        chart_series_set_labels(series);
        chart_series_set_labels_percentage(series);
        chart_title_set_name(pie, "应付总额去向");
        chart_legend_set_position(pie, LXW_CHART_LEGEND_RIGHT);
        check(worksheet_insert_chart(s, chartRow, kChartColumn, pie), 0);
        // Charts stack 16 rows apart in column I, kChartColumn being zero-based.
        chartRow += 16;
        ++r;
    }

    // How net pay is spread.
    const std::vector<RunTotals::Band> bands = t.netPayBands();
    if (!bands.empty() && description_.netPay >= 0) {
        const std::string netPay = columns[std::size_t(description_.netPay)].heading;
        const std::string range =
            table + ColumnRange(std::size_t(description_.netPay), 1, lastData, true);
        label(r, 0, netPay + "区间", bold_);
        label(r, 1, "人数", bold_);
        ++r;
        const lxw_row_t first = r;
        for (const RunTotals::Band& b : bands) {
            char from[32], to[32];
            // %.17g writes the bounds at full precision, so the COUNTIFS limits equal the band's
            // doubles; the label is rounded by Grouped. Each band is half-open, from inclusive to
            // the upper bound exclusive.
            std::snprintf(from, sizeof from, "%.17g", b.from);
            std::snprintf(to, sizeof to, "%.17g", b.from + b.width);
            label(r, 0, Grouped(b.from) + "–" + Grouped(b.from + b.width), nullptr);
            formula(r, 1,
                    "=COUNTIFS(" + range + ",\">=" + from + "\"," + range + ",\"<" + to + "\")",
                    count, double(b.employees));
            ++r;
        }
        lxw_chart* chart = workbook_add_chart(book_, LXW_CHART_COLUMN);
        lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
        chart_series_set_categories(series, sheet.c_str(), first, 0, r - 1, 0);
        chart_series_set_values(series, sheet.c_str(), first, 1, r - 1, 1);
        chart_series_set_name(series, "人数");
        chart_title_set_name(chart, (netPay + "分布").c_str());
        chart_axis_set_name(chart->x_axis, (netPay + "（元）").c_str());
        chart_axis_set_name(chart->y_axis, "人数");
        chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
        check(worksheet_insert_chart(s, chartRow, kChartColumn, chart), 0);
        chartRow += 16;
        ++r;
    }

    // Per department.
    if (description_.department >= 0) {
        const auto dep = std::size_t(description_.department);
        // Past kMaxDepartments, a single note line replaces the table.
        if (t.tooManyDepartments()) {
            label(r++, 0,
                  "部门超过 " + std::to_string(RunTotals::kMaxDepartments) + " 个，不分部门汇总",
                  nullptr);
        } else if (!t.departments().empty()) {
            const std::string depRange = table + ColumnRange(dep, 1, lastData, true);
            // The results a clerk reports by department, where the table has them.
            std::vector<std::size_t> shown;
            // Fixed column order; any result the table lacks is skipped.
            for (int c : {description_.grossPay, description_.socialInsurance,
                          description_.housingFund, description_.incomeTax, description_.netPay})
                if (c >= 0) shown.push_back(std::size_t(c));
            label(r, 0, columns[dep].heading, bold_);
            label(r, 1, "人数", bold_);
            lxw_col_t col = 2;
            lxw_col_t netPayCol = 0;
            for (std::size_t c : shown) {
                // Columns start at 2, so netPayCol stays 0 only when net pay is not shown, and
                // then the chart is skipped.
                if (int(c) == description_.netPay) netPayCol = col;
                label(r, col++, columns[c].heading, bold_);
            }
            ++r;
            const lxw_row_t first = r;
            for (const RunTotals::Department& d : t.departments()) {
                // An exact criterion keeps names with *, ? or ~ from matching other departments.
                const std::string criterion = ExactCriterion(d.name);
                label(r, 0, d.name.empty() ? "（未填）" : d.name, nullptr);
                formula(r, 1, "=COUNTIF(" + depRange + "," + criterion + ")", count,
                        double(d.employees));
                col = 2;
                for (std::size_t c : shown) {
                    formula(r, col++,
                            "=SUMIF(" + depRange + "," + criterion + "," + table +
                                ColumnRange(c, 1, lastData, true) + ")",
                            money, d.columns[c].sum());
                }
                ++r;
            }
            if (netPayCol != 0) {
                lxw_chart* chart = workbook_add_chart(book_, LXW_CHART_BAR);
                lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
                chart_series_set_categories(series, sheet.c_str(), first, 0, r - 1, 0);
                chart_series_set_values(series, sheet.c_str(), first, netPayCol, r - 1, netPayCol);
                const std::string netPay = columns[std::size_t(description_.netPay)].heading;
                chart_series_set_name(series, netPay.c_str());
                chart_title_set_name(chart, ("各" + columns[dep].heading + netPay).c_str());
                chart_axis_set_name(chart->x_axis, (netPay + "（元）").c_str());
                chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
                check(worksheet_insert_chart(s, chartRow, kChartColumn, chart), 0);
            }
        }
    }
}

void XlsxRowWriter::end(const RunSummary& summary) {
    // Covers a run that sent no header, or fewer than kRowsMeasured rows.
    if (!totals_) begin(TableDescription{});
    if (!started_) startSheets();
    // The 合计 row must follow all data rows, and page breaks cover the last slip sheet before the
    // workbook closes.
    writeTotalsRow();
    if (slips_) breakSlipPages();
    if (summary_) writeSummary(summary);
    lxw_workbook* book = book_;
    book_ = nullptr;  // workbook_close frees it, whatever it returns
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR) {
        throw BatchError(Format(Tr("cannot write the workbook: %s"), lxw_strerror(closed)));
    }
    // Copies in 1 MiB blocks: readAt returns a negative count with error set on failure and 0 at
    // the end of the file.
    std::vector<char> block(1 << 20);
    std::uint64_t at = 0;
    for (;;) {
        int error = 0;
        const long got = scratch_.readAt(at, block.data(), block.size(), error);
        if (got < 0)
            throw BatchError(Format(Tr("cannot read back the workbook: %s"), std::strerror(error)));
        if (got == 0) break;
        sink_.write(block.data(), static_cast<std::size_t>(got));
        at += std::uint64_t(got);
    }
    sink_.flush();
}

}  // namespace lanchou::cli
