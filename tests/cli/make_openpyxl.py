#!/usr/bin/python3
"""Writes a CSV table as .xlsx with openpyxl, numbers as numbers.

   make_openpyxl.py TABLE.csv OUT.xlsx"""
import csv
import sys

import openpyxl

book = openpyxl.Workbook()
sheet = book.active
sheet.title = "工资表"
with open(sys.argv[1], encoding="utf-8", newline="") as f:
    for row in csv.reader(f):
        cells = []
        for text in row:
            try:
                cells.append(float(text) if "." in text or "e" in text.lower() else int(text))
            except ValueError:
                cells.append(text)
        sheet.append(cells)
book.save(sys.argv[2])
