#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/input/RecordReader.h"
#include "cli/input/RowAssembler.h"

typedef struct _xmlParserCtxt* htmlParserCtxtPtr;

namespace lanchou::cli {

class FdSource;
class InputDecoder;

// A table of an HTML page as records: what web systems' "导出Excel" and
// spreadsheet programs write as .xls or .html. The page is parsed as it is
// read with libxml2's tolerant HTML parser. The table taken is the first
// whose first rows hold a header (the test given), else the first table;
// rowspan and colspan are merged cells, <br> is a line break, blanks are
// collapsed as a browser shows them, and a raw value kept beside the shown
// text (x:num, sdval, data-v) gives the cell's number.
class HtmlTableReader : public RecordReader {
public:
    // True when the row is a header naming payroll entries.
    using HeaderTest = std::function<bool(const std::vector<std::string_view>& cells)>;
    // Rows of a table looked at for its header.
    static constexpr std::size_t kHeaderRows = 50;

    // `encoding` as the user named it, or empty: then a byte-order mark,
    // <meta charset> or the decoder's detection decides. A page is one sheet.
    HtmlTableReader(const std::string& path, const std::string& encoding = {},
                    HeaderTest isHeader = {}, std::size_t sheet = 0);
    ~HtmlTableReader() override;
    HtmlTableReader(const HtmlTableReader&) = delete;
    HtmlTableReader& operator=(const HtmlTableReader&) = delete;

    bool next(CsvRecord& record) override;
    std::size_t sheetCount() const { return 1; }
    std::vector<std::string> sheetNames() const { return {std::string()}; }
    double progress() const;

    // The charset a page declares in its first bytes (<meta charset="gbk">,
    // or content="text/html; charset=gb2312"), empty when none.
    static std::string declaredCharset(std::string_view head);

    // For libxml2's callbacks.
    void onStart(std::string_view name, const char* const* attributes);
    void onEnd(std::string_view name);
    void onText(std::string_view text);

private:
    struct Table {
        explicit Table(const std::string& source) : rows(source) {}
        RowAssembler rows;
        long nextRow = 1;
        bool inRow = false;
        bool inCell = false;
        std::size_t across = 1, down = 1;
        std::string text;
        std::string raw;  // the value kept beside the shown text
        CellKind rawKind = CellKind::Text;
        bool hasRaw = false;
        bool formula = false;
        bool pendingSpace = false;
        std::vector<AssembledRow> looked;  // rows before the header is found
        std::size_t rowsSeen = 0;
    };

    bool parseMore();
    void finishCell(Table& t);
    void finishRow(Table& t);
    void appendText(Table& t, std::string_view text);
    void fail(std::string message);

    std::string path_;
    HeaderTest isHeader_;
    std::unique_ptr<FdSource> file_;
    std::unique_ptr<InputDecoder> decoder_;
    htmlParserCtxtPtr parser_ = nullptr;
    std::vector<char> block_;
    unsigned long long size_ = 0;
    bool finished_ = false;

    std::vector<std::unique_ptr<Table>> tables_;  // open tables, innermost last
    int depth_ = 0;
    int skipText_ = 0;  // inside <script>, <style>, <caption>
    Table* taken_ = nullptr;
    bool done_ = false;
    std::vector<AssembledRow> firstTable_;  // its first rows, if no table has a header
    bool firstTableSeen_ = false;

    std::deque<AssembledRow> ready_;
    AssembledRow out_;
    std::string error_;
};

}  // namespace lanchou::cli
