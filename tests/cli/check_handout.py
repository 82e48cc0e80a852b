#!/usr/bin/env python3
"""Reads a hand-out workbook (table, 汇总, 工资条) back with openpyxl and checks
it against itself with exact decimal arithmetic, printing one line per fact
and a line starting with FAULT for every disagreement:

  - the sheet names and each sheet's page set-up;
  - the 合计 row: a SUM over exactly the table's rows for every amount column,
    whose cached value is the exact sum of the cells above it;
  - every payslip: the header and the same cells as the employee's table row;
  - the summary: each total, average, least and greatest against the table.

usage: check_handout.py FILE.xlsx HEADING...
A heading with a leading "-" names a column that must have no total.
"""
import re
import sys
from decimal import Decimal

import openpyxl


def exact(v):
    return Decimal(repr(v)) if isinstance(v, float) else Decimal(v)


def main():
    path, amounts = sys.argv[1], sys.argv[2:]
    formulas = openpyxl.load_workbook(path)
    cached = openpyxl.load_workbook(path, data_only=True)
    print("sheets", *formulas.sheetnames)
    for ws in formulas:
        ps = ws.page_setup
        fit = ws.sheet_properties.pageSetUpPr
        print("setup", ws.title, ps.orientation, ps.paperSize,
              "fit" if fit is not None and fit.fitToPage else "nofit",
              ps.fitToWidth, ps.fitToHeight, ps.scale, ws.print_title_rows,
              ws.freeze_panes, ws.auto_filter.ref, ws.oddFooter.center.text,
              "breaks", len(ws.row_breaks.brk), sep="\t")
    table_f = formulas.worksheets[0]
    table_v = cached.worksheets[0]
    rows = [list(r) for r in table_v.iter_rows(values_only=True)]
    header, body = rows[0], rows[1:-1]
    total_f = [c.value for c in table_f[table_v.max_row]]
    total_v = rows[-1]
    print("label", total_v[0])
    last = len(body) + 1
    for heading in amounts:
        if heading.startswith("-"):
            c = header.index(heading[1:])
            if total_f[c] is not None:
                print("FAULT total of a column that is no amount", heading[1:], total_f[c])
            continue
        c = header.index(heading)
        letter = openpyxl.utils.get_column_letter(c + 1)
        want = f"=SUM({letter}2:{letter}{last})"
        if total_f[c] != want:
            print("FAULT formula", heading, total_f[c], "want", want)
        s = sum((exact(r[c]) for r in body if isinstance(r[c], (int, float))), Decimal(0))
        if total_v[c] is None or float(s) != total_v[c]:
            print("FAULT total", heading, total_v[c], "want", s)
        else:
            print("total", heading, s)

    # Payslips: header, the employee's row, a blank row; in table order.
    if "工资条" in cached.sheetnames:
        slips = [list(r) for r in cached["工资条"].iter_rows(values_only=True)]
        n = 0
        for i in range(0, len(slips), 3):
            if slips[i][:len(header)] != header:
                print("FAULT slip header", i + 1)
            if slips[i + 1][:len(header)] != body[n][:len(header)]:
                print("FAULT slip", n + 1, slips[i + 1], "want", body[n])
            if i + 2 < len(slips) and any(v is not None for v in slips[i + 2]):
                print("FAULT slip gap", i + 3)
            n += 1
        print("slips", n)
        breaks = [b.id for b in formulas["工资条"].row_breaks.brk]
        if any(b % 3 for b in breaks):
            print("FAULT break inside a slip", breaks)

    # Summary: the block of totals, averages, least and greatest.
    if "汇总" in cached.sheetnames:
        summary_v = [list(r) for r in cached["汇总"].iter_rows(values_only=True)]
        summary_f = [[c.value for c in r] for r in formulas["汇总"].iter_rows()]
        block = False
        for i, r in enumerate(summary_v):
            if r[0] == "人数":
                print("headcount", r[1])
            if r[0] == "项目":
                block = True
                continue
            if r[0] is None:
                block = False
            if not block:
                continue
            c = header.index(r[0])
            values = [exact(b[c]) for b in body if isinstance(b[c], (int, float))]
            want = [sum(values, Decimal(0)), None, min(values), max(values)]
            if values:
                want[1] = sum(values, Decimal(0)) / len(values)
            for k, name in enumerate(["sum", "average", "min", "max"]):
                got = r[1 + k]
                if want[k] is None:
                    continue
                # An average is a quotient: the nearest double is all a cell holds.
                if got is None or abs(Decimal(repr(float(got))) - want[k]) > abs(want[k]) * Decimal("1e-15"):
                    print("FAULT summary", r[0], name, got, "want", want[k])
            rng = re.search(r"!\$([A-Z]+)\$2:\$([A-Z]+)\$(\d+)\)", summary_f[i][1])
            if not rng or int(rng.group(3)) != last:
                print("FAULT summary range", r[0], summary_f[i][1])
            print("summary", r[0], r[1])


main()
