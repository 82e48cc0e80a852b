#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "xls/WorkbookFile.h"

namespace lanchou::xls {

// A small Excel 97-2003 workbook held in memory: sheets of text and number
// cells, set in any order, turned into the bytes of an .xls file by
// fileBytes(). The batch tool's large tables go through its own streaming
// writer instead; both share WorkbookFile and SheetRecords.
class XlsWorkbook {
public:
    static constexpr int kMaxRows = 65536;
    static constexpr int kMaxColumns = 256;
    static constexpr std::size_t kMaxTextLength = 32767;  // UTF-16 units per cell

    // Adds an empty sheet and returns its index. Throws std::invalid_argument
    // for a name Excel would refuse (empty, too long, []:*?/\, repeated).
    int addSheet(std::string_view name);
    int sheetCount() const { return int(sheets_.size()); }

    // Cell setters take a zero-based row and column; setting a cell again
    // replaces it. An empty text leaves the cell empty. Throws
    // std::out_of_range for a bad position, std::length_error for a text
    // over kMaxTextLength, std::invalid_argument for NaN or infinity.
    void setText(int sheet, int row, int column, std::string_view utf8);
    void setNumber(int sheet, int row, int column, double value);

    // The whole .xls file, as one string or piece by piece to `sink`. A
    // workbook without sheets is written with one empty "Sheet1".
    std::string fileBytes() const;
    void write(const WorkbookFile::Sink& sink) const;

private:
    struct Cell {
        bool isText;
        std::uint32_t sst;  // for a text
        double number;      // for a number
    };
    struct Sheet {
        std::u16string name;
        std::map<std::uint32_t, Cell> cells;  // by row << 8 | column: row by row
    };

    std::map<std::uint32_t, Cell>& cellsAt(int sheet, int row, int column);

    std::vector<Sheet> sheets_;
    std::vector<std::string> strings_;  // shared strings in SST order
    std::unordered_map<std::string, std::uint32_t> stringIndex_;
    std::size_t stringBytes_ = 0;
};

}  // namespace lanchou::xls
