#include "export/PayrollWorkbookLayout.h"

#include <optional>
#include <string>

#include "xls/PlainNumber.h"

namespace lanchou::exporting {

const std::array<PayrollWorkbookLayout::Cell, PayrollWorkbookLayout::kCellCount>&
PayrollWorkbookLayout::cells() {
    // The item names are the export's own constants, not read from the
    // window's captions.
    static const std::array<Cell, kCellCount> kCells{{
        {0, 0, Source::Fixed, "基本薪资", 0},
        {0, 1, Source::Entry, nullptr, 1},
        {1, 0, Source::Fixed, "应付房补", 0},
        {1, 1, Source::Entry, nullptr, 2},
        {2, 0, Source::Fixed, "考核岗位津贴", 0},
        {2, 1, Source::Entry, nullptr, 3},
        {3, 0, Source::Fixed, "职务津贴", 0},
        {3, 1, Source::Entry, nullptr, 4},
        {4, 0, Source::Fixed, "地区津贴", 0},
        {4, 1, Source::Entry, nullptr, 5},
        {5, 0, Source::Fixed, "岗位津贴", 0},
        {5, 1, Source::Entry, nullptr, 6},
        {6, 0, Source::Fixed, "外租津贴", 0},
        {6, 1, Source::Entry, nullptr, 7},
        {7, 0, Source::Fixed, "住宿津贴", 0},
        {7, 1, Source::Entry, nullptr, 8},
        {8, 0, Source::Fixed, "伙食津贴", 0},
        {8, 1, Source::Entry, nullptr, 9},
        {9, 0, Source::Fixed, "奖金", 0},
        {9, 1, Source::Entry, nullptr, 10},
        {10, 0, Source::Fixed, "补项", 0},
        {10, 1, Source::Entry, nullptr, 11},
        {11, 0, Source::Fixed, "平时加班", 0},
        {11, 1, Source::Entry, nullptr, 12},
        {11, 2, Source::Result, nullptr, 1},
        {12, 0, Source::Fixed, "周六日加班", 0},
        {12, 1, Source::Entry, nullptr, 13},
        {12, 2, Source::Result, nullptr, 2},
        {13, 0, Source::Fixed, "法定节假日加班", 0},
        {13, 1, Source::Entry, nullptr, 14},
        {13, 2, Source::Result, nullptr, 3},
        {14, 0, Source::Fixed, "旷工天数", 0},
        {14, 1, Source::Entry, nullptr, 15},
        {14, 2, Source::Result, nullptr, 4},
        {15, 0, Source::Fixed, "事假天数", 0},
        {15, 1, Source::Entry, nullptr, 16},
        {15, 2, Source::Result, nullptr, 5},
        {16, 0, Source::Fixed, "病假天数", 0},
        {16, 1, Source::Entry, nullptr, 17},
        {16, 2, Source::Result, nullptr, 6},
        {17, 0, Source::Fixed, "迟到早退时数", 0},
        {17, 1, Source::Entry, nullptr, 18},
        {17, 2, Source::Result, nullptr, 7},
        {18, 0, Source::Fixed, "住宿服务费", 0},
        {18, 1, Source::Entry, nullptr, 19},
        {19, 0, Source::Fixed, "其他减项", 0},
        {19, 1, Source::Entry, nullptr, 20},
        {20, 0, Source::Fixed, "应付总额", 0},
        {20, 1, Source::Result, nullptr, 8},
        {21, 0, Source::Fixed, "社保代缴", 0},
        {21, 1, Source::Result, nullptr, 9},
        {22, 0, Source::Fixed, "住房公积金", 0},
        {22, 1, Source::Result, nullptr, 10},
        {23, 0, Source::Fixed, "个人所得税", 0},
        {23, 1, Source::Result, nullptr, 11},
        {24, 0, Source::Fixed, "实发薪资", 0},
        {24, 1, Source::Result, nullptr, 12},
    }};
    return kCells;
}

std::vector<PayrollWorkbookLayout::FilledCell> PayrollWorkbookLayout::fill(
    const PayrollSnapshot& snapshot) {
    std::vector<FilledCell> out;
    out.reserve(kCellCount);
    for (const Cell& cell : cells()) {
        switch (cell.source) {
            case Source::Fixed:
                out.push_back({&cell, cell.fixedText});
                break;
            case Source::Entry:
                out.push_back({&cell, snapshot.entries[std::size_t(cell.field - 1)]});
                break;
            case Source::Result:
                out.push_back({&cell, snapshot.results[std::size_t(cell.field - 1)]});
                break;
        }
    }
    return out;
}

xls::XlsWorkbook PayrollWorkbookLayout::workbook(const PayrollSnapshot& snapshot) {
    xls::XlsWorkbook book;
    const int sheet = book.addSheet("Sheet1");
    for (const FilledCell& filled : fill(snapshot)) {
        // A text that reads in full as a plain decimal is stored as a number.
        if (const std::optional<double> number = xls::PlainNumber::parse(filled.text)) {
            book.setNumber(sheet, filled.cell->row, filled.cell->column, *number);
        } else {
            book.setText(sheet, filled.cell->row, filled.cell->column, filled.text);
        }
    }
    return book;
}

}  // namespace lanchou::exporting
