#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lanchou::xls {

// The records of an Excel 97-2003 workbook (BIFF8) around its cells, inside
// the compound file; both workbook writers end here.
//
// Globals: BOF, CODEPAGE (1200), WINDOW1, HIDEOBJ, DATEMODE, FONT x5, FORMAT
// per format code asked for, XF x18 and one per such format (15 style XFs;
// cell XFs 15 General, 16 "0", 17 "0.00", then the codes'), STYLE (Normal),
// BOUNDSHEET per sheet, SST with CONTINUE, EXTSST, EOF. Each sheet: BOF,
// DEFAULTROWHEIGHT, WSBOOL, COLINFO per column width given, DIMENSIONS, its
// cell records (SheetRecords), WINDOW2, PANE when rows are frozen, EOF. Texts
// are shared strings, so a text of any allowed length can continue across
// records.
class WorkbookFile {
public:
    static constexpr std::size_t kMaxSheetNameLength = 31;

    using Sink = std::function<void(const char* data, std::size_t n)>;

    struct Sheet {
        std::u16string_view name;
        bool hasCells = false;
        std::uint32_t firstRow = 0, lastRow = 0, minColumn = 0, maxColumn = 0;
        std::size_t recordBytes = 0;  // what writeRecords writes
        std::function<void(const Sink&)> writeRecords;
        // Column widths in 1/256 of a character, from column 0 on; none given
        // leaves the default.
        std::vector<std::uint16_t> columnWidths;
        std::uint32_t frozenRows = 0;  // rows above the frozen pane
    };

    // The shared strings in SST order, as UTF-8.
    struct Strings {
        std::size_t count = 0;
        std::size_t utf8Bytes = 0;  // all of them together, to size the globals
        std::function<std::string_view(std::size_t)> text;
    };

    // Cell XF of the first format of `numberFormats` in write(); the others
    // follow it.
    static constexpr std::uint16_t kFirstCustomXf = 18;
    static constexpr std::size_t kMaxCustomFormats = 4000 - kFirstCustomXf;

    // Writes the whole file to `sink`; a workbook without sheets gets one
    // empty "Sheet1". `numberFormats` are format codes beyond the built-in
    // ones, each given a FORMAT record and a cell XF from kFirstCustomXf on.
    // Throws std::length_error, before the first byte, for a file over the
    // format's 4 GB.
    static void write(std::span<const Sheet> sheets, const Strings& strings,
                      std::uint32_t textCells, const Sink& sink,
                      std::span<const std::u16string> numberFormats = {});

    // A new sheet's name in UTF-16. Throws std::invalid_argument for a name
    // Excel would refuse: empty, too long, []:*?/\, quoted, or one of
    // `taken` again (letters compared without case).
    static std::u16string sheetName(std::string_view utf8, std::span<const std::u16string> taken);
};

}  // namespace lanchou::xls
