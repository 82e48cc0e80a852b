/*
 * Reads an HTML table as records by feeding libxml2's push parser one decoded UTF-8 block at a
 * time, from parseMore. The parser's SAX callbacks route each element and each run of text to the
 * innermost open table. appendText collects a cell's text, finishCell hands the cell to that
 * table's RowAssembler, and finishRow uses the header test to choose which table is taken and
 * queues that table's rows in ready_. next() parses block after block until a row is queued.
 * Callbacks record problems through fail(), and next() throws them after the current block.
 */
#include "cli/input/HtmlTableReader.h"

#include <libxml/HTMLparser.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "cli/diag/BatchError.h"
#include "cli/diag/Messages.h"
#include "cli/input/CellText.h"
#include "cli/input/ReadLimits.h"
#include "cli/io/FdSource.h"
#include "cli/text/InputDecoder.h"

namespace lanchou::cli {
namespace {

// The context is the `this` given to htmlCreatePushParserCtxt.
HtmlTableReader* Self(void* context) { return static_cast<HtmlTableReader*>(context); }

void OnStart(void* context, const xmlChar* name, const xmlChar** attributes) {
    Self(context)->onStart(reinterpret_cast<const char*>(name),
                           reinterpret_cast<const char* const*>(attributes));
}
void OnEnd(void* context, const xmlChar* name) {
    Self(context)->onEnd(reinterpret_cast<const char*>(name));
}
void OnText(void* context, const xmlChar* text, int length) {
    Self(context)->onText(
        std::string_view(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length)));
}

// A missing attribute gives 1, and text that is not a number parses as 0, which is clamped to 1.
// For example, colspan="5000" with limit 1000 gives 1000.
std::size_t Span(const char* v, std::size_t limit) {
    if (!v) return 1;
    return static_cast<std::size_t>(std::clamp(std::strtol(v, nullptr, 10), 1L, long(limit)));
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

}  // namespace

// Lowercases the head and looks at each <meta tag up to its '>', or 1024 bytes when the tag is
// unclosed. It skips the blanks, '=' and quotes after "charset" and takes name characters. For
// example, content="text/html; charset=gb2312" yields "gb2312", stopping at the closing quote. The
// first non-empty name wins, in lowercase.
std::string HtmlTableReader::declaredCharset(std::string_view head) {
    const std::string text = Lower(head);
    for (std::size_t at = text.find("<meta"); at != std::string::npos;
         at = text.find("<meta", at + 5)) {
        const std::size_t close = text.find('>', at);
        const std::string tag = text.substr(at, close == std::string::npos ? 1024 : close - at);
        const std::size_t c = tag.find("charset");
        if (c == std::string::npos) continue;
        std::size_t v = c + 7;
        while (v < tag.size() &&
               (IsBlank(tag[v]) || tag[v] == '=' || tag[v] == '"' || tag[v] == '\''))
            ++v;
        std::size_t e = v;
        while (e < tag.size() && (std::isalnum(static_cast<unsigned char>(tag[e])) ||
                                  tag[e] == '-' || tag[e] == '_' || tag[e] == ':' || tag[e] == '.'))
            ++e;
        if (e > v) return tag.substr(v, e - v);
    }
    return {};
}

HtmlTableReader::HtmlTableReader(const std::string& path, const std::string& encoding,
                                 HeaderTest isHeader, std::size_t sheet)
    : path_(path), isHeader_(std::move(isHeader)), block_(64 * 1024) {
    // A page is only sheet 0; the message counts sheets from one.
    if (sheet != 0) {
        throw BatchError(Format(Tr("%s: the workbook has no sheet %zu; it has %zu"), path.c_str(),
                                sheet + 1, std::size_t(1)));
    }
    std::string forced = encoding;
    // Only without a user-named encoding is the head sniffed and size_ set, so progress() returns
    // -1 when an encoding is given.
    if (forced.empty()) {
        std::ifstream in(path, std::ios::binary);
        std::string head(InputDecoder::kLookahead, '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        head.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
        // A byte-order mark outranks any <meta> declaration and is left to the decoder.
        const bool mark = head.starts_with("\xEF\xBB\xBF") || head.starts_with("\xFF\xFE") ||
                          head.starts_with("\xFE\xFF");
        const std::string declared = mark ? std::string() : declaredCharset(head);
        // GBK and GB2312 pages often hold characters only GB18030 names; a page
        // that says UTF-8 is checked by the decoder as any other.
        if (declared == "gbk" || declared == "gb2312" || declared == "gb18030" ||
            declared == "x-gbk" || declared == "cp936") {
            forced = "GB18030";
        } else if (!declared.empty() && !IsUtf8Name(declared)) {
            forced = declared;
        }
        std::error_code ec;
        size_ = std::filesystem::file_size(path, ec);
    }
    file_ = std::make_unique<FdSource>(path);
    decoder_ = std::make_unique<InputDecoder>(*file_, forced, path);

    // One handler is shared by every reader and holds only the callbacks; each reader's state
    // travels through the context pointer.
    static htmlSAXHandler sax = [] {
        htmlSAXHandler h{};
        h.startElement = &OnStart;
        h.endElement = &OnEnd;
        h.characters = &OnText;
        h.cdataBlock = &OnText;
        return h;
    }();
    // The decoder already yields UTF-8, so the parser is told UTF-8, and HTML_PARSE_IGNORE_ENC
    // makes it disregard the page's own declaration.
    parser_ =
        htmlCreatePushParserCtxt(&sax, this, nullptr, 0, path.c_str(), XML_CHAR_ENCODING_UTF8);
    if (!parser_) throw std::bad_alloc();
    htmlCtxtUseOptions(parser_, HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                                    HTML_PARSE_NONET | HTML_PARSE_IGNORE_ENC | HTML_PARSE_NODEFDTD);
}

HtmlTableReader::~HtmlTableReader() {
    if (parser_) htmlFreeParserCtxt(parser_);
}

// The fraction of raw file bytes consumed by the decoder, or -1 when the file size is unknown.
double HtmlTableReader::progress() const {
    return size_ ? double(decoder_->rawBytesRead()) / double(size_) : -1.0;
}

void HtmlTableReader::fail(std::string message) {
    // Only the first message is kept, so a later failure cannot hide the cause.
    if (error_.empty()) error_ = std::move(message);
}

void HtmlTableReader::onStart(std::string_view name, const char* const* a) {
    // Depth is counted before the done and error checks so that onEnd's unconditional decrement
    // stays balanced.
    if (++depth_ > kMaxNesting) {
        fail(
            Format(Tr("%s: the markup nests deeper than %d elements"), path_.c_str(), kMaxNesting));
        return;
    }
    if (done_ || !error_.empty()) return;
    // Counted as nesting, even outside tables, so text inside these elements is never taken into a
    // cell.
    if (name == "script" || name == "style" || name == "caption" || name == "title") {
        ++skipText_;
        return;
    }
    if (name == "table") {
        // A nested table gets its own Table; cells go to the innermost one until it ends.
        tables_.push_back(std::make_unique<Table>(path_));
        return;
    }
    if (tables_.empty()) return;
    Table& t = *tables_.back();
    if (name == "tr") {
        // End tags may be omitted in HTML, so a new <tr> closes any open cell and row first.
        if (t.inCell) finishCell(t);
        if (t.inRow) finishRow(t);
        t.inRow = true;
        t.rows.startRow(t.nextRow);
    } else if (name == "td" || name == "th") {
        if (t.inCell) finishCell(t);
        // A cell with no <tr> before it opens a row.
        if (!t.inRow) {
            t.inRow = true;
            t.rows.startRow(t.nextRow);
        }
        t.inCell = true;
        t.text.clear();
        t.pendingSpace = false;
        t.hasRaw = false;
        t.raw.clear();
        // Per-cell state is reset here. Number is the default kind, so x:num and sdval values are
        // read as numbers.
        t.rawKind = CellKind::Number;
        // One pass over the attributes: a page has a cell for every figure.
        const char *colspan = nullptr, *rowspan = nullptr, *type = nullptr, *value = nullptr;
        const char *num = nullptr, *sdval = nullptr, *sdnum = nullptr;
        t.formula = false;
        for (const char* const* at = a; at && *at; at += 2) {
            const std::string_view n(*at);
            // An attribute without a value counts as "".
            const char* v = at[1] ? at[1] : "";
            if (n == "colspan") {
                colspan = v;
            } else if (n == "rowspan") {
                rowspan = v;
            } else if (n == "data-t") {
                type = v;
            } else if (n == "data-v") {
                value = v;
            } else if (n == "x:num") {
                num = v;
            } else if (n == "sdval") {
                sdval = v;
            } else if (n == "sdnum") {
                sdnum = v;
            } else if (n == "x:fmla" || n == "data-f") {
                t.formula = true;
            }
        }
        // Spans are clamped to 1..1000 columns and 1..65534 rows.
        t.across = Span(colspan, 1000);
        t.down = Span(rowspan, 65534);
        if (type) {
            const std::string_view k(type);
            // data-t "s" and "z" keep the shown text; other types take data-v as a value of that
            // kind. For example, data-t="b" data-v="1" becomes TRUE.
            t.hasRaw = k != "s" && k != "z";
            t.raw = value ? value : "";
            t.rawKind = k == "n"   ? CellKind::Number
                        : k == "b" ? CellKind::Boolean
                        : k == "d" ? CellKind::Date
                        : k == "e" ? CellKind::Error
                                   : CellKind::Text;
        } else if (num) {
            t.hasRaw = true;
            t.raw = num;
        } else if (sdval) {
            // LibreOffice keeps a date as its serial day: the shown text is the date.
            const std::string f = Lower(sdnum ? sdnum : "");
            const std::size_t semi = f.rfind(';');
            const std::string code = semi == std::string::npos ? f : f.substr(semi + 1);
            if (code.find("yy") != std::string::npos || code.find("dd") != std::string::npos) {
                t.hasRaw = true;
                t.rawKind = CellKind::Date;
            } else {
                t.hasRaw = true;
                t.raw = sdval;
            }
        }
    } else if (t.inCell && name == "br") {
        appendText(t, "\n");
    } else if (t.inCell && (name == "p" || name == "div") && !t.text.empty()) {
        appendText(t, "\n");
    }
}

void HtmlTableReader::appendText(Table& t, std::string_view text) {
    // The +1 leaves room for a pending space. On overflow the text is dropped and the error
    // recorded.
    if (t.text.size() + text.size() + 1 > kMaxCellBytes) {
        fail(Format(Tr("%s: row %ld has a text longer than 32,767 characters"), path_.c_str(),
                    t.rows.row()));
        return;
    }
    if (text == "\n") {
        while (!t.text.empty() && t.text.back() == ' ') t.text.pop_back();
        t.text.push_back('\n');
        t.pendingSpace = false;
        return;
    }
    for (const char c : text) {
        // A run of blanks becomes one space, written only before the next visible character, and
        // never at the cell's start or after a line break. For example, "  a \t b" gives "a b".
        if (IsBlank(c)) {
            t.pendingSpace = !t.text.empty() && t.text.back() != '\n';
            continue;
        }
        if (t.pendingSpace) t.text.push_back(' ');
        t.pendingSpace = false;
        t.text.push_back(c);
    }
}

void HtmlTableReader::onText(std::string_view text) {
    if (skipText_ > 0 || tables_.empty() || done_) return;
    Table& t = *tables_.back();
    if (!t.inCell) return;
    appendText(t, text);
}

void HtmlTableReader::onEnd(std::string_view name) {
    // Every end tag decrements the depth, matching onStart.
    --depth_;
    if (name == "script" || name == "style" || name == "caption" || name == "title") {
        if (skipText_ > 0) --skipText_;
        return;
    }
    if (done_ || tables_.empty()) return;
    Table& t = *tables_.back();
    if (name == "td" || name == "th") {
        if (t.inCell) finishCell(t);
    } else if (name == "tr") {
        if (t.inCell) finishCell(t);
        if (t.inRow) finishRow(t);
    } else if (name == "table") {
        if (t.inCell) finishCell(t);
        if (t.inRow) finishRow(t);
        // The end of the taken table ends the reading; done_ makes later callbacks do nothing.
        if (taken_ == &t) {
            done_ = true;
            taken_ = nullptr;
        } else if (!firstTableSeen_ && !t.looked.empty()) {
            firstTableSeen_ = true;
            firstTable_ = std::move(t.looked);
        }
        tables_.pop_back();
    }
}

void HtmlTableReader::finishCell(Table& t) {
    t.inCell = false;
    // Blanks and line breaks at either end are layout, as is a lone <br>
    // or &nbsp; that keeps an empty cell drawn.
    std::string& s = t.text;
    // The UTF-8 no-break space becomes a plain space before spaces and line breaks are trimmed
    // from both ends.
    for (std::size_t at; (at = s.find("\xC2\xA0")) != std::string::npos;) s.replace(at, 2, " ");
    const std::size_t first = s.find_first_not_of(" \n");
    std::string cell = first == std::string::npos
                           ? std::string()
                           : s.substr(first, s.find_last_not_of(" \n") - first + 1);
    CellKind kind = CellKind::Text;
    if (t.hasRaw) {
        switch (t.rawKind) {
            case CellKind::Number: {
                std::string number;
                // When NumberText fails, the cell stays the shown text as Text.
                if (NumberText(t.raw.empty() ? cell : t.raw, number)) {
                    cell = number;
                    kind = CellKind::Number;
                }
                break;
            }
            case CellKind::Boolean:
                kind = CellKind::Boolean;
                cell = t.raw == "true" || t.raw == "1" || t.raw == "TRUE" ? "TRUE" : "FALSE";
                break;
            case CellKind::Date:
                kind = CellKind::Date;
                // An empty raw value, as with sdval dates, keeps the shown text.
                if (!t.raw.empty()) cell = IsoDateText(t.raw);
                break;
            case CellKind::Error:
                kind = CellKind::Error;
                break;
            default:
                break;
        }
    }
    if (cell.empty()) kind = CellKind::Empty;
    try {
        const bool formula = t.formula && !cell.empty();
        // Merged spans reach RowAssembler here; any BatchError it throws is recorded rather than
        // passed up through the parser.
        t.rows.put(std::move(cell), kind, formula, 1, t.across, t.down);
    } catch (const BatchError& e) {
        fail(e.what());
    }
}

void HtmlTableReader::finishRow(Table& t) {
    t.inRow = false;
    const long number = t.rows.row();
    // nextRow is capped at kMaxRows + 1, so rows past the limit keep that number and fail below.
    t.nextRow = std::min(number + 1, kMaxRows + 1);
    // Blank rows are never emitted and do not count toward kHeaderRows.
    if (t.rows.blank()) return;
    if (number > kMaxRows) {
        fail(Format(Tr("%s: the sheet has rows beyond row %ld"), path_.c_str(), kMaxRows));
        return;
    }
    AssembledRow row = t.rows.take();
    if (taken_ == &t) {
        ready_.push_back(std::move(row));
        return;
    }
    // Once a table is taken, other tables' rows are dropped. A table not taken within kHeaderRows
    // non-blank rows stops collecting, so at most that many rows are ever tested or kept as the
    // fallback.
    if (taken_ || t.looked.size() >= kHeaderRows) return;
    const std::vector<std::string_view> views(row.cells.begin(), row.cells.end());
    // Without a test, the first non-blank row of a table takes that table.
    if (!isHeader_ || isHeader_(views)) {
        taken_ = &t;
        // Rows seen before the header are emitted ahead of it.
        for (auto& r : t.looked) ready_.push_back(std::move(r));
        t.looked.clear();
        ready_.push_back(std::move(row));
    } else {
        t.looked.push_back(std::move(row));
    }
}

bool HtmlTableReader::parseMore() {
    if (finished_) return false;
    const std::size_t got = decoder_->read(block_.data(), block_.size());
    if (got == 0) {
        // Terminating the parse flushes the parser, which may still fire callbacks.
        htmlParseChunk(parser_, nullptr, 0, 1);
        finished_ = true;
        while (!tables_.empty() && !done_) onEnd("table");
        if (!taken_ && !done_) {
            if (!firstTableSeen_) {
                throw BatchError(Format(Tr("%s: the HTML page holds no table"), path_.c_str()));
            }
            // The fallback is the first table's rows, at most kHeaderRows of them.
            for (auto& r : firstTable_) ready_.push_back(std::move(r));
            firstTable_.clear();
        }
        done_ = true;
        return false;
    }
    htmlParseChunk(parser_, block_.data(), static_cast<int>(got), 0);
    return true;
}

bool HtmlTableReader::next(CsvRecord& record) {
    // One block may finish no row, so blocks are parsed until a row is queued or the input ends.
    while (ready_.empty()) {
        if (done_ || finished_) return false;
        parseMore();
        if (!error_.empty()) throw BatchError(error_);
    }
    // The row moves into out_, a member that lives until the next call, before it fills the
    // record.
    out_ = std::move(ready_.front());
    ready_.pop_front();
    out_.fill(record);
    return true;
}

}  // namespace lanchou::cli
