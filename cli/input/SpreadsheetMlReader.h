#pragma once

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "cli/input/RecordReader.h"
#include "cli/input/RowAssembler.h"
#include "cli/input/ZipXmlPart.h"

namespace lanchou::cli {

class FdSource;
class XmlFileParser;

// A worksheet of an XML Spreadsheet 2003 file (SpreadsheetML, what web
// systems and older Excel write as "XML 表格", often named .xls) as records:
// Worksheet/Table/Row/Cell/Data, with ss:Index gaps, ss:MergeAcross and
// ss:MergeDown spans, ss:Type Number, String, DateTime, Boolean and Error, and
// a formula's Data as its stored result, and a cell's number format from its
// style (ss:StyleID of the cell, its row, or Default). Parsed as it is read.
class SpreadsheetMlReader : public RecordReader, private XmlHandler {
public:
    // `sheet` counts from 0. Throws BatchError when the file is no such
    // workbook or has no such sheet.
    explicit SpreadsheetMlReader(const std::string& path, std::size_t sheet = 0);
    ~SpreadsheetMlReader() override;

    bool next(CsvRecord& record) override;
    std::string sheetName() const override { return sheetName_; }
    std::size_t sheetCount() const { return sheetNames().size(); }
    // Reads the whole file for the names.
    std::vector<std::string> sheetNames() const;
    double progress() const;

private:
    SpreadsheetMlReader(const std::string& path, std::vector<std::string>& names);
    void open();
    void start(std::string_view name, const char** attributes) override;
    void end(std::string_view name) override;
    void text(std::string_view text) override;
    void finishCell();
    void fail(std::string message);
    // The format code of a style, following its parents; empty for General.
    std::string_view formatOf(const std::string& style) const;
    static constexpr std::size_t kMaxStyles = 65536;

    std::string path_;
    std::unique_ptr<FdSource> file_;
    std::unique_ptr<XmlFileParser> parser_;
    std::size_t wanted_ = 0;
    std::vector<std::string>* names_ = nullptr;  // set when only names are read

    std::string sheetName_;
    std::size_t sheets_ = 0;
    int depth_ = 0;
    bool sawWorkbook_ = false;
    bool inSheet_ = false;
    bool inTable_ = false;
    bool found_ = false;
    bool done_ = false;

    RowAssembler row_;
    bool inRow_ = false;
    long nextRow_ = 1;

    bool inCell_ = false;
    bool inData_ = false;
    bool hasData_ = false;
    int comment_ = 0;
    bool formula_ = false;
    std::size_t across_ = 1;
    std::size_t down_ = 1;
    std::string type_;
    std::string text_;
    std::string cellStyle_;
    std::string rowStyle_;

    struct Style {
        std::string parent;
        std::string format;
        bool hasFormat = false;
    };
    std::unordered_map<std::string, Style> styles_;
    std::string styleId_;  // the Style being read

    std::deque<AssembledRow> ready_;
    AssembledRow out_;
    std::string error_;
};

}  // namespace lanchou::cli
