/*
 * Reads one sheet of an OpenDocument spreadsheet from its zip archive as a stream of rows. The
 * constructor opens the archive and parses styles.xml whole into the number styles. It then pulls
 * content.xml chunk by chunk through the private XmlHandler callbacks (start, text, end) until the
 * wanted table begins, and next() pulls further chunks when it needs them. The cell callbacks
 * build rows in the RowAssembler, and finished rows wait in a queue with their repeat count until
 * next() expands them. An error found inside a callback is kept in error_, the first one winning,
 * and thrown as BatchError between chunks.
 */
#include "cli/input/OdsReader.h"

#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "cli/diag/BatchError.h"
#include "cli/diag/Messages.h"
#include "cli/input/CellText.h"
#include "cli/input/ReadLimits.h"

namespace lanchou::cli {
namespace {

// A count attribute, at least 1 and at most `limit`.
long Count(const char** a, std::string_view name, long limit) {
    // An absent attribute counts once. Text that strtol cannot read gives 0, and zero or a
    // negative is clamped up to 1, so "abc" and "-5" both count once.
    const char* v = XmlHandler::attribute(a, name);
    if (!v) return 1;
    const long n = std::strtol(v, nullptr, 10);
    return std::clamp(n, 1L, limit);
}

}  // namespace

OdsReader::OdsReader(const std::string& path, std::size_t sheet)
    : path_(path), wanted_(sheet), row_(path) {
    open();
    // Chunks are pulled only until the wanted table's start sets found_, so reading an early sheet
    // does not cost the whole file. An error from the chunk just read is thrown before the next
    // chunk is pulled.
    while (!found_ && part_->more()) {
        if (!error_.empty()) throw BatchError(error_);
    }
    // The last chunk pulled may have set error_ as the loop ended.
    if (!error_.empty()) throw BatchError(error_);
    if (!found_) {
        throw BatchError(Format(Tr("%s: the workbook has no sheet %zu; it has %zu"), path.c_str(),
                                sheet + 1, tables_));
    }
}

OdsReader::OdsReader(const std::string& path, std::vector<std::string>& names)
    : path_(path), names_(&names), row_(path) {
    open();
    // Names need every table, so the whole of content.xml is parsed at once. Because names_ is
    // set, start() collects neither cells nor automatic styles.
    part_->all();
    if (!error_.empty()) throw BatchError(error_);
}

void OdsReader::open() {
    int error = 0;
    // Any failure to open, a missing file included, gives the one message below.
    archive_.reset(zip_open(path_.c_str(), ZIP_RDONLY, &error));
    if (!archive_) {
        throw BatchError(Format(Tr("%s: not an OpenDocument spreadsheet"), path_.c_str()));
    }
    // The shared styles first: content.xml's cells name them. Sheet names
    // alone need none.
    if (!names_ && ZipXmlPart::exists(archive_.get(), "styles.xml"))
        ZipXmlPart(archive_.get(), "styles.xml", styles_, path_, false).all();
    // XmlHandler is a private base, so the conversion is made here, inside a member, where that
    // base is accessible.
    XmlHandler& handler = *this;
    // content.xml is large and its prefixes fixed (office:, table:, text:).
    part_ = std::make_unique<ZipXmlPart>(archive_.get(), "content.xml", handler, path_, false);
}

OdsReader::~OdsReader() = default;

// zip_discard closes the read-only archive without writing anything back.
void OdsReader::Discard::operator()(zip_t* archive) const { zip_discard(archive); }

std::vector<std::string> OdsReader::sheetNames() const {
    std::vector<std::string> names;
    // A second reader on the same path, in names mode, parses the whole of content.xml again. This
    // reader's position is untouched, so the call is possible in the middle of reading.
    OdsReader reader(path_, names);
    return names;
}

void OdsReader::fail(std::string message) {
    // Only the first message is kept and later ones are dropped, so the error thrown is the
    // earliest one found.
    if (error_.empty()) error_ = std::move(message);
}

void OdsReader::start(std::string_view name, const char** a) {
    // Depth is counted before anything else, even after done_ or an error, so that the decrement
    // in end() stays paired with it.
    if (++depth_ > kMaxNesting) {
        fail(
            Format(Tr("%s: the markup nests deeper than %d elements"), path_.c_str(), kMaxNesting));
        return;
    }
    // After the wanted table has ended nothing more is looked at, and next() stops pulling chunks
    // once done_ is set.
    if (done_) return;
    // Inside content.xml's automatic styles every element goes to the number styles, until end()
    // sees automatic-styles close.
    if (inStyles_) {
        styles_.start(name, a);
        return;
    }
    if (name == "automatic-styles" && tableDepth_ == 0 && !names_) {
        inStyles_ = true;
        return;
    }
    if (name == "table") {
        // A table nested inside a table is neither counted nor named, and its content is skipped
        // by the tableDepth_ test below.
        if (++tableDepth_ != 1) return;
        const char* tableName = attribute(a, "name");
        if (names_) {
            if (names_->size() < kMaxColumns) names_->push_back(tableName ? tableName : "");
        } else if (tables_ == wanted_) {
            inSheet_ = found_ = true;
            sheetName_ = tableName ? tableName : "";
        }
        ++tables_;
        return;
    }
    if (!inSheet_ || tableDepth_ != 1) return;
    // Annotation content never reaches a cell. The counter nests, and end() brings it back down.
    if (name == "annotation") ++annotation_;
    if (annotation_ > 0) return;
    if (name == "table-column") {
        // Bounded: a sheet's columns end at the limit, whatever the repeats say.
        const auto n =
            static_cast<std::size_t>(Count(a, "number-columns-repeated", long(kMaxColumns)));
        // Once the limit is reached, further column declarations add no runs.
        if (columnsDeclared_ >= kMaxColumns) return;
        // Repeats of 3 with style A and then 2 with style B give the runs (3, A) and (5, B).
        columnsDeclared_ = std::min(columnsDeclared_ + n, kMaxColumns);
        const char* style = attribute(a, "default-cell-style-name");
        columnStyles_.emplace_back(columnsDeclared_, style ? style : "");
    } else if (name == "table-row") {
        // One past the limit, so that a figure repeated past it is seen.
        rowRepeat_ = Count(a, "number-rows-repeated", kMaxRows + 1);
        // A repeated row is assembled once; its repeat is kept for next().
        row_.startRow(nextRow_);
    } else if (name == "table-cell" || name == "covered-table-cell") {
        // Every per-cell field is reset here, so that a cell lacking these attributes inherits
        // nothing from the previous cell.
        inCell_ = true;
        covered_ = name == "covered-table-cell";
        cellRepeat_ = 1;
        formula_ = false;
        text_.clear();
        attribute_.clear();
        paragraphs_ = 0;
        value_ = Value::None;
        // One pass over the attributes: a sheet has many cells.
        std::string_view type;
        const char* number = nullptr;
        const char* date = nullptr;
        const char* boolean = nullptr;
        const char* string = nullptr;
        const char* style = nullptr;
        for (const char** at = a; *at; at += 2) {
            // Attributes are matched by their local name after the last colon, whatever the
            // prefix, so "office:value" matches "value".
            const char* sep = std::strrchr(at[0], ':');
            const std::string_view local = sep ? sep + 1 : at[0];
            if (local == "value-type") {
                type = at[1];
            } else if (local == "value") {
                number = at[1];
            } else if (local == "number-columns-repeated") {
                // The repeat is clamped to one past kMaxColumns. A filled cell repeated too far
                // therefore still reaches RowAssembler's limit check, while a huge empty repeat
                // only moves the column.
                cellRepeat_ = static_cast<std::size_t>(
                    std::clamp(std::strtol(at[1], nullptr, 10), 1L, long(kMaxColumns) + 1));
            } else if (local == "formula") {
                formula_ = true;
            } else if (local == "date-value") {
                date = at[1];
            } else if (local == "boolean-value") {
                boolean = at[1];
            } else if (local == "string-value") {
                string = at[1];
            } else if (local == "style-name") {
                style = at[1];
            }
        }
        if (style) {
            cellStyle_ = style;
        } else {
            cellStyle_.clear();
            // A cell without its own style takes its column's default, where upper_bound finds the
            // first run ending past the cell's column. With the runs (3, A) and (5, B), column 3
            // gets B, and column 5 and beyond get no style.
            const std::size_t column = row_.column();
            const auto run =
                std::upper_bound(columnStyles_.begin(), columnStyles_.end(), column,
                                 [](std::size_t c, const auto& r) { return c < r.first; });
            if (run != columnStyles_.end()) cellStyle_ = run->second;
        }
        const char* v = nullptr;
        // Percentages and currencies are numbers too, taken from office:value.
        if (type == "float" || type == "percentage" || type == "currency") {
            value_ = Value::Number;
            v = number;
        } else if (type == "date") {
            value_ = Value::Date;
            v = date;
        } else if (type == "time") {
            // A time keeps no attribute, so finishCell uses the shown text.
            value_ = Value::Time;
        } else if (type == "boolean") {
            value_ = Value::Boolean;
            v = boolean;
        } else if (type == "string") {
            value_ = Value::String;
            v = string;
        }
        // attribute_ stays empty when the type's own attribute is absent, so finishCell falls back
        // on the shown text.
        if (v) attribute_ = v;
    } else if (!inCell_) {
        return;
    } else if (name == "p" || name == "h") {
        // Each paragraph after the first starts a new line in the cell's text.
        if (paragraphs_++ > 0) appendText("\n");
    } else if (name == "s") {
        const long n = Count(a, "c", long(kMaxCellBytes));
        // A run of spaces that would pass the limit is cut to one byte over it, so that appendText
        // refuses it with the usual message. With 3 bytes left and c="5", 4 spaces are offered,
        // one too many.
        if (text_.size() + std::size_t(n) > kMaxCellBytes) {
            appendText(std::string(kMaxCellBytes + 1 - text_.size(), ' '));
        } else {
            text_.append(std::size_t(n), ' ');
        }
    } else if (name == "tab") {
        appendText("\t");
    } else if (name == "line-break") {
        appendText("\n");
    }
}

void OdsReader::appendText(std::string_view t) {
    // Text past kMaxCellBytes is refused rather than cut off. The message names the row the
    // assembler has started.
    if (text_.size() + t.size() > kMaxCellBytes) {
        fail(Format(Tr("%s: row %ld has a text longer than 32,767 characters"), path_.c_str(),
                    row_.row()));
        return;
    }
    text_.append(t);
}

void OdsReader::text(std::string_view t) {
    if (inStyles_) {
        styles_.text(t);
        return;
    }
    // Text is kept only inside a cell and outside annotations. Text before the cell's first
    // paragraph is dropped.
    if (inCell_ && annotation_ == 0 && paragraphs_ > 0) appendText(t);
}

void OdsReader::end(std::string_view name) {
    --depth_;
    // Once reading is done or has failed nothing more is built, though the depth above is still
    // lowered.
    if (done_ || !error_.empty()) return;
    if (inStyles_) {
        if (name == "automatic-styles") {
            inStyles_ = false;
        } else {
            styles_.end(name);
        }
        return;
    }
    if (name == "table") {
        // Only the end of the top-level table being read ends reading. A nested table's end only
        // lowers tableDepth_.
        if (tableDepth_-- == 1 && inSheet_) {
            inSheet_ = false;
            done_ = true;
        }
        return;
    }
    if (!inSheet_ || tableDepth_ != 1) return;
    if (name == "annotation") {
        --annotation_;
        return;
    }
    if (annotation_ > 0) return;
    if (name == "table-cell" || name == "covered-table-cell") {
        finishCell();
        inCell_ = false;
    } else if (name == "table-row") {
        finishRow();
    }
}

void OdsReader::finishCell() {
    // A covered cell of a merge is passed over, so its columns stay empty.
    if (covered_) {
        row_.skip(cellRepeat_);
        return;
    }
    std::string cell;
    CellKind kind = CellKind::Text;
    switch (value_) {
        case Value::Number:
            kind = CellKind::Number;
            // NumberText rewrites office:value. When it cannot read the value, the shown text is
            // kept as text.
            if (!NumberText(attribute_, cell)) {
                cell = text_;
                kind = CellKind::Text;
            }
            break;
        case Value::Date:
            kind = CellKind::Date;
            // Without a date-value attribute, the shown text is read as the date.
            cell = IsoDateText(attribute_.empty() ? text_ : attribute_);
            break;
        case Value::Time:
            kind = CellKind::Date;
            cell = text_;
            break;
        case Value::Boolean:
            kind = CellKind::Boolean;
            cell = attribute_ == "true" || attribute_ == "1" ? "TRUE" : "FALSE";
            break;
        case Value::String:
        case Value::None:
            // A string cell takes its paragraphs; its string-value attribute is used only when it
            // has no paragraph.
            cell = paragraphs_ > 0 ? text_ : attribute_;
            break;
    }
    // A formula whose stored result reads as an error text is marked as an error, unless the cell
    // is typed as a number.
    if (formula_ && IsErrorText(cell) && value_ != Value::Number) kind = CellKind::Error;
    // A formula with no value type and no text has no result stored in the file.
    if (formula_ && cell.empty() && value_ == Value::None) kind = CellKind::NoResult;
    // An empty cell only moves the column, so even a large repeat of one stores nothing.
    if (!cell.empty() || kind == CellKind::NoResult) {
        try {
            row_.put(std::move(cell), kind, formula_, cellRepeat_, 1, 1,
                     styles_.format(cellStyle_));
        } catch (const BatchError& e) {
            // RowAssembler throws when a filled cell passes the last column. Inside a parser
            // callback, the exception is kept as the reader's error and thrown after the chunk.
            fail(e.what());
        }
    } else {
        row_.skip(cellRepeat_);
    }
}

void OdsReader::finishRow() {
    // A row with no filled cell is not queued. Its repeat only advances the row number, capped at
    // kMaxRows + 1, so repeated empty rows past the limit raise no error.
    if (row_.blank()) {
        nextRow_ = std::min(nextRow_ + rowRepeat_, kMaxRows + 1);
        return;
    }
    // A filled row at 1048575 repeated 3 times would end at 1048577, past kMaxRows, so it is
    // refused.
    if (nextRow_ + rowRepeat_ - 1 > kMaxRows) {
        fail(Format(Tr("%s: the sheet has rows beyond row %ld"), path_.c_str(), kMaxRows));
        return;
    }
    ready_.push_back({row_.take(), rowRepeat_});
    nextRow_ += rowRepeat_;
}

bool OdsReader::next(CsvRecord& record) {
    // Chunks are pulled until a row is queued, the wanted table has ended, or the file is
    // exhausted. An error found in a chunk is thrown before any row from it is handed out.
    while (ready_.empty()) {
        if (done_) return false;
        const bool more = part_->more();
        if (!error_.empty()) throw BatchError(error_);
        if (!more && ready_.empty()) return false;
    }
    Ready& front = ready_.front();
    // A repeated row is handed out once per repeat: copies with rising row numbers first, then the
    // last one moved out. A repeat of 3 at row 5 gives rows 5, 6 and 7.
    if (front.repeat == 1) {
        out_ = std::move(front.row);
        ready_.pop_front();
    } else {
        out_ = front.row;
        --front.repeat;
        ++front.row.number;
    }
    // out_ is a member so that the record's cells, which are views into its strings, stay valid
    // until the next call.
    out_.fill(record);
    return true;
}

}  // namespace lanchou::cli
