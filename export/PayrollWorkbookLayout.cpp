/*
 * Maps payroll values onto a fixed sheet layout. cells() holds one static table of cells, each
 * with an address, zero-based row and column, a source and either a fixed text or a control
 * number. Item names go in column A and entries in column B; rows 12 to 18 also hold a result in
 * C, and rows 21 to 25 hold only a result, in B. fill walks the table in order and produces one
 * FilledCell per entry carrying its text: the fixed name, the input member picked by controls 1 to
 * 20, or the result member picked by controls 34 to 45.
 */
#include "export/PayrollWorkbookLayout.h"

#include <string>

namespace lanchou::exporting {

// A function-local static built on first call, so pointers to its entries stay valid for the rest
// of the program.
const std::array<PayrollWorkbookLayout::Cell, PayrollWorkbookLayout::kCellCount>&
PayrollWorkbookLayout::cells() {
    // The item names are the export's own constants, not read from the
    // window's captions.
    static const std::array<Cell, kCellCount> kCells{{
        {"A1", 0, 0, Source::Fixed, "基本薪资", 0},
        {"B1", 0, 1, Source::Entry, nullptr, 1},
        {"A2", 1, 0, Source::Fixed, "应付房补", 0},
        {"B2", 1, 1, Source::Entry, nullptr, 2},
        {"A3", 2, 0, Source::Fixed, "考核岗位津贴", 0},
        {"B3", 2, 1, Source::Entry, nullptr, 3},
        {"A4", 3, 0, Source::Fixed, "职务津贴", 0},
        {"B4", 3, 1, Source::Entry, nullptr, 4},
        {"A5", 4, 0, Source::Fixed, "地区津贴", 0},
        {"B5", 4, 1, Source::Entry, nullptr, 5},
        {"A6", 5, 0, Source::Fixed, "岗位津贴", 0},
        {"B6", 5, 1, Source::Entry, nullptr, 6},
        {"A7", 6, 0, Source::Fixed, "外租津贴", 0},
        {"B7", 6, 1, Source::Entry, nullptr, 7},
        {"A8", 7, 0, Source::Fixed, "住宿津贴", 0},
        {"B8", 7, 1, Source::Entry, nullptr, 8},
        {"A9", 8, 0, Source::Fixed, "伙食津贴", 0},
        {"B9", 8, 1, Source::Entry, nullptr, 9},
        {"A10", 9, 0, Source::Fixed, "奖金", 0},
        {"B10", 9, 1, Source::Entry, nullptr, 10},
        {"A11", 10, 0, Source::Fixed, "补项", 0},
        {"B11", 10, 1, Source::Entry, nullptr, 11},
        {"A12", 11, 0, Source::Fixed, "平时加班", 0},
        {"B12", 11, 1, Source::Entry, nullptr, 12},
        {"C12", 11, 2, Source::Result, nullptr, 34},
        {"A13", 12, 0, Source::Fixed, "周六日加班", 0},
        {"B13", 12, 1, Source::Entry, nullptr, 13},
        {"C13", 12, 2, Source::Result, nullptr, 35},
        {"A14", 13, 0, Source::Fixed, "法定节假日加班", 0},
        {"B14", 13, 1, Source::Entry, nullptr, 14},
        {"C14", 13, 2, Source::Result, nullptr, 36},
        {"A15", 14, 0, Source::Fixed, "旷工天数", 0},
        {"B15", 14, 1, Source::Entry, nullptr, 15},
        {"C15", 14, 2, Source::Result, nullptr, 37},
        {"A16", 15, 0, Source::Fixed, "事假天数", 0},
        {"B16", 15, 1, Source::Entry, nullptr, 16},
        {"C16", 15, 2, Source::Result, nullptr, 38},
        {"A17", 16, 0, Source::Fixed, "病假天数", 0},
        {"B17", 16, 1, Source::Entry, nullptr, 17},
        {"C17", 16, 2, Source::Result, nullptr, 39},
        {"A18", 17, 0, Source::Fixed, "迟到早退时数", 0},
        {"B18", 17, 1, Source::Entry, nullptr, 18},
        {"C18", 17, 2, Source::Result, nullptr, 40},
        {"A19", 18, 0, Source::Fixed, "住宿服务费", 0},
        {"B19", 18, 1, Source::Entry, nullptr, 19},
        {"A20", 19, 0, Source::Fixed, "其他减项", 0},
        {"B20", 19, 1, Source::Entry, nullptr, 20},
        {"A21", 20, 0, Source::Fixed, "应付总额", 0},
        {"B21", 20, 1, Source::Result, nullptr, 41},
        {"A22", 21, 0, Source::Fixed, "社保代缴", 0},
        {"B22", 21, 1, Source::Result, nullptr, 42},
        {"A23", 22, 0, Source::Fixed, "住房公积金", 0},
        {"B23", 22, 1, Source::Result, nullptr, 43},
        {"A24", 23, 0, Source::Fixed, "个人所得税", 0},
        {"B24", 23, 1, Source::Result, nullptr, 44},
        {"A25", 24, 0, Source::Fixed, "实发薪资", 0},
        {"B25", 24, 1, Source::Result, nullptr, 45},
    }};
    return kCells;
}

std::vector<PayrollWorkbookLayout::FilledCell> PayrollWorkbookLayout::fill(
    const payroll::PayrollInputs& inputs, const payroll::PayrollResults& results) {
    std::vector<FilledCell> out;
    out.reserve(kCellCount);
    // The output keeps table order and has exactly kCellCount entries.
    for (const Cell& cell : cells()) {
        std::string text;
        switch (cell.source) {
            case Source::Fixed:
                text = cell.fixedText;
                break;
            case Source::Entry:
                // Entry controls start at 1: B1 has control 1 and reads kInputFields[0], B20 has
                // control 20 and reads [19], each through a pointer to member of inputs.
                text = inputs.*payroll::kInputFields[std::size_t(cell.control - 1)].member;
                break;
            case Source::Result:
                // Result controls start at 34: C12's 34 reads kResultFields[0] and B25's 45 reads
                // [11].
                text = results.*payroll::kResultFields[std::size_t(cell.control - 34)].member;
                break;
        }
        // The FilledCell points at the static table entry rather than copying it, alongside its
        // text.
        out.push_back({&cell, std::move(text)});
    }
    return out;
}

}  // namespace lanchou::exporting
