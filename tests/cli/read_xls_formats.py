#!/usr/bin/env python3
"""Prints each cell of the first sheet of an .xls file with its type and the
number format xlrd finds for it, one line per cell."""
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
            kind = "n" if cell.ctype == xlrd.XL_CELL_NUMBER else "s"
            print(xlrd.cellname(r, c), kind, fmt, cell.value, sep="\t")


main()
