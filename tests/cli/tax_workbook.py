#!/usr/bin/env python3
"""Copies a CSV table into an .xlsx with openpyxl, as another program would
write it: numbers as number cells, and with --dates the 月份/Month column as
date cells of the first of the month.
usage: tax_workbook.py IN.csv OUT.xlsx [--dates]"""
import csv
import datetime
import sys

import openpyxl

source, target = sys.argv[1], sys.argv[2]
dates = "--dates" in sys.argv[3:]
with open(source, encoding="utf-8-sig", newline="") as f:
    rows = list(csv.reader(f))
book = openpyxl.Workbook()
sheet = book.active
month = [i for i, h in enumerate(rows[0]) if h.strip() in ("月份", "Month")]
for r, row in enumerate(rows):
    values = []
    for c, text in enumerate(row):
        value = text
        if r > 0 and dates and c in month and text:
            y, m = text.split("-")[:2]
            value = datetime.datetime(int(y), int(m), 1)
        elif r > 0 and text and c not in month:
            try:
                value = int(text) if text.lstrip("-").isdigit() else float(text)
            except ValueError:
                pass
        values.append(value)
    sheet.append(values)
    if r > 0 and dates:
        for c in month:
            sheet.cell(row=r + 1, column=c + 1).number_format = "yyyy-mm-dd"
book.save(target)
