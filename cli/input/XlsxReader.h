#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "cli/input/RecordReader.h"
#include "cli/input/ZipXmlPart.h"

namespace lanchou::cli {

// The first sheet of an Office Open XML workbook (.xlsx) as records: the
// sheet found through workbook.xml and its relationships, shared and inline
// strings (rich text runs joined, phonetic runs left out, _xHHHH_ escapes
// undone), number cells as the shortest decimal that reads back to the same
// double, dates as ISO text marked as dates. The sheet is parsed as it is
// read, so memory holds the shared strings and a few rows.
class XlsxReader : public RecordReader, private XmlHandler {
public:
    // Throws BatchError when the file is no workbook or has no sheet.
    explicit XlsxReader(const std::string& path);
    ~XlsxReader() override;

    bool next(CsvRecord& record) override;
    // Share of the sheet read so far, 0..1.
    double progress() const { return sheet_ ? sheet_->progress() : 1.0; }

private:
    enum class Part { Workbook, Relationships, Styles, SharedStrings, Sheet };
    struct Row {
        long number = 0;
        std::vector<std::string> cells;
        std::vector<std::size_t> dates;
    };

    void start(std::string_view name, const char** attributes) override;
    void end(std::string_view name) override;
    void text(std::string_view text) override;
    void parse(const std::string& member);
    std::string partPath(const std::string& target) const;
    void finishCell();
    bool isDateStyle(long style) const;

    std::string path_;
    zip_t* archive_ = nullptr;
    Part part_ = Part::Workbook;

    // workbook.xml and its relationships
    std::string firstSheetId_;
    bool date1904_ = false;
    std::string sheetTarget_, stringsTarget_, stylesTarget_;

    // styles.xml: which cell formats show dates
    std::vector<bool> dateFormat_;  // by number-format id, for the custom ones
    std::vector<int> xfFormat_;     // cellXfs: number-format id of each
    bool inCellXfs_ = false;

    // sharedStrings.xml
    std::vector<std::string> strings_;
    bool inPhonetic_ = false;
    bool inT_ = false;
    std::string current_;

    // the sheet
    std::unique_ptr<ZipXmlPart> sheet_;
    std::deque<Row> ready_;
    Row row_;
    Row out_;
    long lastRow_ = 0;
    std::size_t column_ = 0;
    std::string type_;
    long style_ = 0;
    bool inValue_ = false;
    bool inInline_ = false;
    std::string value_;
    std::string error_;  // set in a callback, thrown after the parser returns
};

}  // namespace lanchou::cli
