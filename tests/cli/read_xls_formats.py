#!/usr/bin/env python3
"""Prints each cell of the first sheet of an .xls file with its type (n
number, d date, s text) and the number format xlrd finds for it, one line per
cell; then the rows frozen and the width of each column in characters."""
import sys

import xlrd


def main():
    book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
    sheet = book.sheet_by_index(0)
    for r in range(sheet.nrows):
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            if cell.ctype == xlrd.XL_CELL_EMPTY:
                continue
            fmt = book.format_map[book.xf_list[cell.xf_index].format_key].format_str
            kind = {xlrd.XL_CELL_NUMBER: "n", xlrd.XL_CELL_DATE: "d"}.get(cell.ctype, "s")
            print(xlrd.cellname(r, c), kind, fmt, cell.value, sep="\t")
    print("frozen", sheet.horz_split_pos if sheet.panes_are_frozen else 0)
    for c, info in sorted(sheet.colinfo_map.items()):
        print("width", xlrd.colname(c), info.width / 256)


main()
