"""Dumps every cell of an .xls file as read by xlrd, for the C++ tests.

Output, one line each:  S <TAB> name-hex
                        C <TAB> sheet <TAB> row <TAB> col <TAB> T|N <TAB> value
Texts are hex-encoded UTF-8; numbers are repr() of the float.
"""
import sys

import xlrd


def main():
    book = xlrd.open_workbook(sys.argv[1])
    out = []
    for si in range(book.nsheets):
        sheet = book.sheet_by_index(si)
        out.append("S\t" + sheet.name.encode("utf-8").hex())
        for r in range(sheet.nrows):
            for c in range(sheet.ncols):
                cell = sheet.cell(r, c)
                if cell.ctype == xlrd.XL_CELL_TEXT:
                    value = "T\t" + cell.value.encode("utf-8", "surrogatepass").hex()
                elif cell.ctype == xlrd.XL_CELL_NUMBER:
                    value = "N\t" + repr(cell.value)
                elif cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                    continue
                else:
                    value = "?\t" + repr(cell.value)
                out.append("C\t%d\t%d\t%d\t%s" % (si, r, c, value))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
