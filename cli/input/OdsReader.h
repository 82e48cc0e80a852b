#pragma once

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cli/input/OdsNumberStyles.h"
#include "cli/input/RecordReader.h"
#include "cli/input/RowAssembler.h"
#include "cli/input/ZipXmlPart.h"

namespace lanchou::cli {

// A sheet of an OpenDocument spreadsheet (.ods) as records. content.xml is
// parsed as it is read: repeated rows and cells are expanded only where they
// hold something (the thousand empty cells LibreOffice ends a row with cost
// nothing), covered cells of a merge are empty, numbers come from
// office:value whatever the cell shows, a formula gives its stored result,
// paragraphs are lines and text:s its spaces. A cell's number format comes
// from its style or its column's (styles.xml and the automatic styles).
class OdsReader : public RecordReader, private XmlHandler {
public:
    // `sheet` counts from 0. Throws BatchError when the file is no
    // OpenDocument spreadsheet or has no such sheet.
    explicit OdsReader(const std::string& path, std::size_t sheet = 0);
    ~OdsReader() override;

    bool next(CsvRecord& record) override;
    std::string sheetName() const override { return sheetName_; }
    std::size_t sheetCount() const { return sheetNames().size(); }
    // Reads the whole of content.xml for the names.
    std::vector<std::string> sheetNames() const;
    double progress() const { return part_ ? part_->progress() : 1.0; }

private:
    enum class Value { None, Number, Date, Time, Boolean, String };

    // Reads only the sheets' names into `names`.
    OdsReader(const std::string& path, std::vector<std::string>& names);
    void open();

    void start(std::string_view name, const char** attributes) override;
    void end(std::string_view name) override;
    void text(std::string_view text) override;
    void appendText(std::string_view text);
    void finishCell();
    void finishRow();
    void fail(std::string message);

    struct Discard {
        void operator()(zip_t* archive) const;
    };

    std::string path_;
    // Closed also when a constructor throws; after part_, which reads from it.
    std::unique_ptr<zip_t, Discard> archive_;
    std::unique_ptr<ZipXmlPart> part_;
    OdsNumberStyles styles_;
    bool inStyles_ = false;  // in content.xml's automatic styles
    // The wanted table's columns' default cell styles, as runs: the style up
    // to (not including) a column.
    std::vector<std::pair<std::size_t, std::string>> columnStyles_;
    std::size_t columnsDeclared_ = 0;
    std::size_t wanted_ = 0;
    std::vector<std::string>* names_ = nullptr;  // set when only names are read

    std::string sheetName_;
    std::size_t tables_ = 0;
    int tableDepth_ = 0;
    int depth_ = 0;
    bool inSheet_ = false;
    bool found_ = false;
    bool done_ = false;
    int annotation_ = 0;

    RowAssembler row_;
    long nextRow_ = 1;
    long rowRepeat_ = 1;

    bool inCell_ = false;
    bool covered_ = false;
    bool formula_ = false;
    std::size_t cellRepeat_ = 1;
    Value value_ = Value::None;
    std::string attribute_;  // office:value, date-value or boolean-value
    std::string cellStyle_;
    std::string text_;
    int paragraphs_ = 0;

    struct Ready {
        AssembledRow row;
        long repeat = 1;
    };
    std::deque<Ready> ready_;
    AssembledRow out_;
    std::string error_;
};

}  // namespace lanchou::cli
