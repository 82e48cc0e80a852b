#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cli/input/RecordReader.h"
#include "cli/input/SharedTextPool.h"
#include "cli/input/ZipXmlPart.h"

namespace lanchou::cli {

// One sheet of an Office Open XML workbook (.xlsx) as records: the sheet
// found through workbook.xml and its relationships, shared and inline
// strings (rich text runs joined, phonetic runs left out, _xHHHH_ escapes
// undone), number cells as the shortest decimal that reads back to the same
// double, dates as ISO text marked as dates, formulas as their stored
// result; each cell's facts (kind, formula, number format) beside its text.
// The sheet is parsed as it is read, so memory holds the shared strings
// (within SharedTextPool's budget) and a few rows, whatever the archive.
class XlsxReader : public RecordReader, private XmlHandler {
public:
    // `sheet` counts the workbook's sheets from 0. Throws BatchError when
    // the file is no workbook, has no such sheet, or would take more memory
    // than any real workbook.
    explicit XlsxReader(const std::string& path, std::size_t sheet = 0);
    // The same from the file's bytes; `name` stands for the file in messages.
    static std::unique_ptr<XlsxReader> fromBytes(std::string bytes, const std::string& name,
                                                 std::size_t sheet = 0);
    ~XlsxReader() override;

    std::size_t sheetCount() const { return sheets_.size(); }
    std::vector<std::string> sheetNames() const;
    std::string sheetName() const override { return sheets_[sheet_].name; }

    bool next(CsvRecord& record) override;
    // Share of the sheet read so far, 0..1.
    double progress() const { return sheetPart_ ? sheetPart_->progress() : 1.0; }

private:
    enum class Part { Workbook, Relationships, Styles, SharedStrings, Sheet };
    struct SheetEntry {
        std::string name;
        std::string id;  // its relationship
    };
    // A row as parsed: only the cells it holds, by column, so that a cell
    // far to the right costs no more than one on the left.
    struct Row {
        long number = 0;
        std::vector<std::pair<std::size_t, std::string>> cells;
        std::vector<CellFacts> facts;  // one a cell
    };

    XlsxReader(std::string bytes, const std::string& name, std::size_t sheet, int);
    void open(std::size_t sheet);
    void start(std::string_view name, const char** attributes) override;
    void end(std::string_view name) override;
    void text(std::string_view text) override;
    void parse(const std::string& member);
    std::string partPath(const std::string& target) const;
    void finishCell();
    void appendText(std::string& to, std::string_view text);
    bool isDateStyle(long style) const;
    std::string_view formatOf(long style) const;

    std::string path_;
    std::string bytes_;  // the file, when read from memory
    zip_t* archive_ = nullptr;
    Part part_ = Part::Workbook;
    std::size_t sheet_ = 0;

    // workbook.xml and its relationships
    std::vector<SheetEntry> sheets_;
    bool date1904_ = false;
    std::string sheetTarget_, stringsTarget_, stylesTarget_;

    // styles.xml: which cell formats show dates, and their codes
    std::vector<bool> dateFormat_;            // by number-format id, for the custom ones
    std::map<long, std::string> formatCode_;  // custom codes by id; nodes stay put
    std::vector<int> xfFormat_;               // cellXfs: number-format id of each
    bool inCellXfs_ = false;

    // sharedStrings.xml
    SharedTextPool strings_;
    bool inPhonetic_ = false;
    bool inT_ = false;
    std::string current_;

    // the sheet
    std::unique_ptr<ZipXmlPart> sheetPart_;
    std::deque<Row> ready_;
    Row row_;
    std::vector<std::string> out_;
    long lastRow_ = 0;
    std::size_t column_ = 0;
    std::string type_;
    long style_ = 0;
    bool inValue_ = false;
    bool inInline_ = false;
    bool formula_ = false;   // the cell has an <f>
    bool hasValue_ = false;  // the cell has a <v> or an <is>
    std::string value_;
    std::string error_;  // set in a callback, thrown after the parser returns
};

}  // namespace lanchou::cli
