#!/usr/bin/env python3
"""Prints what openpyxl finds in an .xlsx file, one line per fact, so that a
test can compare it: cells with their type and number format, the header's
boldness, the frozen pane and column widths."""
import sys

import openpyxl


def main():
    # A file object: openpyxl refuses a name without .xlsx (standard output saved as "stdout").
    book = openpyxl.load_workbook(open(sys.argv[1], "rb"))
    sheet = book.worksheets[0]
    print("sheets", len(book.worksheets))
    print("freeze", sheet.freeze_panes)
    print("rows", sheet.max_row)
    for letter, dim in sorted(sheet.column_dimensions.items()):
        if dim.width:
            print("width", letter, dim.width)
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is None:
                continue
            kind = "n" if isinstance(cell.value, (int, float)) else "s"
            value = repr(float(cell.value)) if kind == "n" else cell.value
            print("cell", cell.coordinate, kind, cell.number_format,
                  "bold" if cell.font and cell.font.b else "plain", value, sep="\t")


main()
