/*
 * Reads one worksheet of an XML Spreadsheet 2003 file, streamed through XmlFileParser with this
 * reader as its handler. Element depth tells the parts apart: Worksheet at 2, Style and Table at
 * 3, NumberFormat and Row at 4, Cell at 5 and Data at 6. The constructor pulls chunks until the
 * wanted worksheet starts, and next() pulls more when it needs them. Each non-blank row is queued
 * from the RowAssembler when it ends. Errors found in the callbacks are kept in error_ and thrown
 * between chunks.
 */
#include "cli/input/SpreadsheetMlReader.h"

#include <algorithm>
#include <cstdlib>

#include "cli/diag/BatchError.h"
#include "cli/diag/Messages.h"
#include "cli/input/CellText.h"
#include "cli/input/ReadLimits.h"
#include "cli/input/XmlFileParser.h"
#include "cli/io/FdSource.h"

namespace lanchou::cli {
namespace {

// A 1-based position or count attribute as a number, 0 when absent; bounded.
long Number(const char** a, std::string_view name, long limit) {
    const char* v = XmlHandler::attribute(a, name);
    // An absent attribute gives 0, which callers read as no position given; strtol's 0 for
    // unreadable text means the same.
    if (!v) return 0;
    return std::clamp(std::strtol(v, nullptr, 10), 0L, limit);
}

// Excel 2003's named formats as codes; any other name is a code already.
std::string FormatCodeOf(std::string_view f) {
    static const struct {
        std::string_view name, code;
    } kNamed[] = {
        {"General", ""},
        {"General Number", ""},
        {"General Date", "yyyy-mm-dd hh:mm"},
        {"Long Date", "yyyy\"年\"m\"月\"d\"日\""},
        {"Medium Date", "yyyy-mm-dd"},
        {"Short Date", "yyyy/m/d"},
        {"Long Time", "hh:mm:ss"},
        {"Medium Time", "hh:mm"},
        {"Short Time", "hh:mm"},
        {"Currency", "\"¥\"#,##0.00"},
        {"Fixed", "0.00"},
        {"Standard", "#,##0.00"},
        {"Percent", "0.00%"},
        {"Scientific", "0.00E+00"},
    };
    // Names are compared exactly. Any other text is taken as a format code, cut to 255 bytes.
    for (const auto& n : kNamed)
        if (f == n.name) return std::string(n.code);
    return std::string(f.substr(0, 255));
}

}  // namespace

SpreadsheetMlReader::SpreadsheetMlReader(const std::string& path, std::size_t sheet)
    : path_(path), wanted_(sheet), row_(path) {
    open();
    // Pulling stops as soon as the wanted worksheet starts.
    while (!found_ && parser_->more()) {
        if (!error_.empty()) throw BatchError(error_);
    }
    if (!error_.empty()) throw BatchError(error_);
    // Only the root element, once parsed, decides whether this is such a workbook, whatever the
    // file's name.
    if (!sawWorkbook_) {
        throw BatchError(Format(Tr("%s: not an XML Spreadsheet 2003 workbook"), path.c_str()));
    }
    if (!found_) {
        throw BatchError(Format(Tr("%s: the workbook has no sheet %zu; it has %zu"), path.c_str(),
                                sheet + 1, sheets_));
    }
}

SpreadsheetMlReader::SpreadsheetMlReader(const std::string& path, std::vector<std::string>& names)
    : path_(path), names_(&names), row_(path) {
    open();
    // Parsing to the end collects every worksheet's name; the empty loop body only pulls chunks.
    while (parser_->more()) {
    }
    if (!error_.empty()) throw BatchError(error_);
}

void SpreadsheetMlReader::open() {
    file_ = std::make_unique<FdSource>(path_);
    XmlHandler& handler = *this;
    parser_ = std::make_unique<XmlFileParser>(*file_, handler, path_);
}

SpreadsheetMlReader::~SpreadsheetMlReader() = default;

double SpreadsheetMlReader::progress() const { return parser_ ? parser_->progress() : 1.0; }

std::vector<std::string> SpreadsheetMlReader::sheetNames() const {
    std::vector<std::string> names;
    // A second reader on the same path parses the whole file again, leaving this reader's position
    // untouched.
    SpreadsheetMlReader reader(path_, names);
    return names;
}

void SpreadsheetMlReader::fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
}

void SpreadsheetMlReader::start(std::string_view name, const char** a) {
    // Depth is counted first so that the decrement in end() stays paired with it, even after an
    // error.
    if (++depth_ > kMaxNesting) {
        fail(
            Format(Tr("%s: the markup nests deeper than %d elements"), path_.c_str(), kMaxNesting));
        return;
    }
    // Only the root element is at depth 1, so its name alone decides sawWorkbook_.
    if (depth_ == 1) sawWorkbook_ = name == "Workbook";
    if (done_ || !error_.empty()) return;
    if (depth_ == 3 && name == "Style" && !names_) {
        const char* id = attribute(a, "ID");
        // A style without an ID, or one past kMaxStyles, leaves styleId_ empty, so its
        // NumberFormat is ignored.
        styleId_ = id && styles_.size() < kMaxStyles ? id : "";
        if (!styleId_.empty()) {
            const char* parent = attribute(a, "Parent");
            // Never redefined: cells already read point at a style's format.
            styles_.try_emplace(styleId_, Style{parent ? parent : "", {}, false});
        }
        return;
    }
    if (depth_ == 4 && name == "NumberFormat" && !styleId_.empty()) {
        const char* format = attribute(a, "Format");
        Style& style = styles_[styleId_];
        // Only a style's first NumberFormat counts.
        if (!style.hasFormat) {
            style.format = FormatCodeOf(format ? format : "");
            style.hasFormat = true;
        }
        return;
    }
    if (name == "Worksheet" && depth_ == 2) {
        const char* sheet = attribute(a, "Name");
        if (names_) {
            if (names_->size() < kMaxColumns) names_->push_back(sheet ? sheet : "");
        } else if (sheets_ == wanted_) {
            inSheet_ = found_ = true;
            sheetName_ = sheet ? sheet : "";
        }
        ++sheets_;
        return;
    }
    if (!inSheet_) return;
    if (name == "Table" && depth_ == 3) {
        inTable_ = true;
    } else if (!inTable_) {
        return;
    } else if (name == "Row" && depth_ == 4) {
        // Index is clamped to one past kMaxRows, so a filled row placed past the limit is still
        // seen and refused at its end.
        const long index = Number(a, "Index", kMaxRows + 1);
        // Rows may skip ahead by Index but never go back. After row 10 (nextRow_ 11), Index 7 or
        // Index 10 fails.
        if (index > 0 && index < nextRow_) {
            fail(Format(Tr("%s: row %ld comes after row %ld; the rows are out of order"),
                        path_.c_str(), index, nextRow_ - 1));
            return;
        }
        inRow_ = true;
        const char* style = attribute(a, "StyleID");
        rowStyle_ = style ? style : "";
        // Without an Index the row follows the last one read.
        row_.startRow(index > 0 ? index : nextRow_);
    } else if (name == "Cell" && inRow_ && depth_ == 5) {
        const long index = Number(a, "Index", long(kMaxColumns) + 1);
        // Index counts from 1, while moveTo takes a column counted from 0.
        if (index > 0) row_.moveTo(std::size_t(index - 1));
        // MergeAcross and MergeDown count the extra columns and rows, so MergeAcross="2" spans 3
        // columns.
        across_ = std::size_t(Number(a, "MergeAcross", long(kMaxColumns))) + 1;
        down_ = std::size_t(Number(a, "MergeDown", kMaxRows)) + 1;
        formula_ = attribute(a, "Formula") != nullptr;
        const char* style = attribute(a, "StyleID");
        // The format comes from the cell's own StyleID, else its row's, else the style named
        // Default. A cell without a StyleID in a row styled s21 takes s21's format.
        cellStyle_ = style ? style : rowStyle_.empty() ? "Default" : rowStyle_;
        inCell_ = true;
        hasData_ = false;
        type_.clear();
        text_.clear();
    } else if (inCell_ && name == "Comment") {
        ++comment_;
    } else if (inCell_ && comment_ == 0 && name == "Data" && depth_ == 6) {
        inData_ = hasData_ = true;
        const char* type = attribute(a, "Type");
        // Data without a Type is read as a string.
        type_ = type ? type : "String";
    }
}

void SpreadsheetMlReader::text(std::string_view t) {
    if (!inData_ || comment_ > 0) return;
    // Text past kMaxCellBytes is refused rather than cut off.
    if (text_.size() + t.size() > kMaxCellBytes) {
        fail(Format(Tr("%s: row %ld has a text longer than 32,767 characters"), path_.c_str(),
                    row_.row()));
        return;
    }
    text_.append(t);
}

void SpreadsheetMlReader::end(std::string_view name) {
    // The depth before the decrement is the ending element's own depth, matching the tests in
    // start().
    const int depth = depth_--;
    if (done_ || !error_.empty()) return;
    if (name == "Worksheet" && depth == 2 && inSheet_) {
        inSheet_ = inTable_ = false;
        done_ = true;
    } else if (name == "Table" && depth == 3) {
        inTable_ = false;
    } else if (name == "Comment" && inCell_) {
        --comment_;
    } else if (name == "Data" && depth == 6) {
        inData_ = false;
    } else if (name == "Cell" && inCell_ && depth == 5) {
        finishCell();
        inCell_ = false;
    } else if (name == "Row" && inRow_ && depth == 4) {
        inRow_ = false;
        // A blank row is not queued but still advances nextRow_.
        if (!row_.blank()) {
            if (row_.row() > kMaxRows) {
                fail(Format(Tr("%s: the sheet has rows beyond row %ld"), path_.c_str(), kMaxRows));
                return;
            }
            ready_.push_back(row_.take());
        }
        // A following row without an Index comes next; the cap at kMaxRows + 1 keeps the count
        // bounded.
        nextRow_ = std::min(row_.row() + 1, kMaxRows + 1);
    }
}

void SpreadsheetMlReader::finishCell() {
    std::string cell;
    CellKind kind = CellKind::Text;
    if (!hasData_) {
        // A cell with no Data stores no text; a formula cell without Data is marked as having no
        // stored result.
        kind = formula_ ? CellKind::NoResult : CellKind::Empty;
    } else if (type_ == "Number") {
        kind = CellKind::Number;
        // Text that NumberText cannot read is kept as text.
        if (!NumberText(text_, cell)) {
            cell = text_;
            kind = CellKind::Text;
        }
    } else if (type_ == "DateTime") {
        kind = CellKind::Date;
        cell = IsoDateText(text_);
    } else if (type_ == "Boolean") {
        kind = CellKind::Boolean;
        // Only 1, true or TRUE read as TRUE; any other text reads as FALSE.
        cell = text_ == "1" || text_ == "true" || text_ == "TRUE" ? "TRUE" : "FALSE";
    } else if (type_ == "Error") {
        kind = CellKind::Error;
        cell = text_;
    } else {
        cell = text_;
    }
    try {
        // Each Cell element is placed once, with its merge as a span. A BatchError from
        // RowAssembler becomes the reader's error.
        row_.put(std::move(cell), kind, formula_, 1, across_, down_, formatOf(cellStyle_));
    } catch (const BatchError& e) {
        fail(e.what());
    }
}

std::string_view SpreadsheetMlReader::formatOf(const std::string& style) const {
    auto it = styles_.find(style);
    // Parent links are followed for at most 8 steps, so a cycle of parents ends. The nearest style
    // with a NumberFormat decides, and finding none gives the empty General format.
    for (int i = 0; i < 8 && it != styles_.end(); ++i) {
        if (it->second.hasFormat) return it->second.format;
        it = styles_.find(it->second.parent);
    }
    return {};
}

bool SpreadsheetMlReader::next(CsvRecord& record) {
    while (ready_.empty()) {
        if (done_) return false;
        const bool more = parser_->more();
        if (!error_.empty()) throw BatchError(error_);
        if (!more && ready_.empty()) return false;
    }
    // There are no repeats here. The row is moved whole into out_, whose strings the record's
    // views point at until the next call.
    out_ = std::move(ready_.front());
    ready_.pop_front();
    out_.fill(record);
    return true;
}

}  // namespace lanchou::cli
