#!/usr/bin/env python3
"""Writes pay sheets shaped as Chinese offices keep them, one .xlsx per shape,
each with the same employees, and beside each the same employees typed
plainly as CSV (NAME.plain.csv) for the expected figures.

usage: make_office_sheets.py FOLDER"""
import os
import sys

from openpyxl import Workbook
from openpyxl.styles import Alignment

# name, 基本薪资, 应付房补, 考核岗位津贴, 奖金, 病假天数, 实际工作天数 (None: blank)
EMPLOYEES = [
    ("张三", 5000, 500, 500, 1200, 1, None),
    ("李四", 3480, 300, 0, 100.5, 0, 21.75),
    ("王五", 12345.6, 0, 800, 0, 2, 22),
]
CAPTIONS = ["姓名", "基本薪资", "应付房补", "考核岗位津贴", "奖金", "病假天数", "实际工作天数"]
AMOUNT = "#,##0.00"


def plain_csv(path):
    with open(path, "w", encoding="utf-8") as f:
        f.write(",".join(CAPTIONS) + "\n")
        for e in EMPLOYEES:
            f.write(",".join("" if v is None else str(v) for v in e) + "\n")


def employee_rows(ws, first_row, amount_format=AMOUNT):
    for i, e in enumerate(EMPLOYEES):
        for j, v in enumerate(e):
            cell = ws.cell(row=first_row + i, column=j + 1, value=v)
            if 1 <= j <= 4:
                cell.number_format = amount_format
    return first_row + len(EMPLOYEES)


def header(ws, row, captions=CAPTIONS):
    for j, c in enumerate(captions):
        ws.cell(row=row, column=j + 1, value=c)


def printed_amounts(ws):
    # Thousands, and a trailing 元 in the bonus column.
    header(ws, 1)
    employee_rows(ws, 2)
    for i in range(len(EMPLOYEES)):
        ws.cell(row=2 + i, column=5).number_format = '#,##0.00"元"'


def two_level_header(ws):
    top = ["姓名", "基本薪资", "津贴", None, "奖金", "病假天数", "实际工作天数"]
    for j, c in enumerate(top):
        if c:
            ws.cell(row=1, column=j + 1, value=c)
    ws.cell(row=2, column=3, value="应付房补")
    ws.cell(row=2, column=4, value="考核岗位津贴")
    ws.merge_cells("C1:D1")
    for col in "ABEFG":
        ws.merge_cells(f"{col}1:{col}2")
    employee_rows(ws, 3)


def wording(ws):
    header(ws, 1, ["姓名", "基本工资", "住房补贴", "考核岗位\n津贴", "奖金", "病假 天数", "计薪天数"])
    ws.cell(row=1, column=4).alignment = Alignment(wrap_text=True)
    employee_rows(ws, 2)


def totals_row(ws):
    header(ws, 1)
    end = employee_rows(ws, 2)
    ws.cell(row=end, column=1, value="合    计")
    for j in range(2, 6):
        col = "ABCDEFG"[j - 1]
        ws.cell(row=end, column=j, value=f"=SUM({col}2:{col}{end - 1})").number_format = AMOUNT
    ws.cell(row=end + 2, column=1, value="制表：张会计")


def title_rows(ws):
    ws.cell(row=1, column=1, value="某某公司2026年3月工资表")
    ws.merge_cells("A1:G1")
    ws.cell(row=2, column=1, value="2026年3月")
    ws.cell(row=2, column=7, value="单位：元")
    header(ws, 3)
    employee_rows(ws, 4)


def empty_caption(ws):
    # A column of e-mail addresses without a caption, inside and after the table.
    header(ws, 1, ["姓名", None, "基本薪资", "应付房补", "考核岗位津贴", "奖金", "病假天数", "实际工作天数"])
    for i, e in enumerate(EMPLOYEES):
        row = [e[0], f"{i}@example.cn"] + list(e[1:]) + [f"备注{i}"]
        for j, v in enumerate(row):
            ws.cell(row=2 + i, column=j + 1, value=v)


def formulas_behind_instructions(wb):
    """An instructions sheet first; on the pay sheet 基本薪资 and 奖金 are
    formulas over helper columns, and a carried 合计金额 works itself out."""
    wb.active.title = "填表说明"
    wb.active["A1"] = "金额单位：元；请勿修改公式"
    ws = wb.create_sheet("工资表")
    header(ws, 1, CAPTIONS + ["半薪", "奖金基数", "奖金系数", "合计金额"])
    for i, e in enumerate(EMPLOYEES):
        r = 2 + i
        row = list(e)
        row[1] = f"=H{r}*2"
        row[4] = f"=I{r}*J{r}"
        row += [e[1] / 2, e[4] / 2, 2, f"=B{r}+E{r}"]
        for j, v in enumerate(row):
            ws.cell(row=r, column=j + 1, value=v)


SHAPES = {
    "printed_amounts": printed_amounts,
    "two_level_header": two_level_header,
    "wording": wording,
    "totals_row": totals_row,
    "title_rows": title_rows,
    "empty_caption": empty_caption,
}

if __name__ == "__main__":
    folder = sys.argv[1]
    for name, shape in SHAPES.items():
        wb = Workbook()
        ws = wb.active
        ws.title = "工资表"
        shape(ws)
        wb.save(os.path.join(folder, name + ".xlsx"))
        plain_csv(os.path.join(folder, name + ".plain.csv"))
    wb = Workbook()
    formulas_behind_instructions(wb)
    wb.save(os.path.join(folder, "formulas.xlsx"))
    plain_csv(os.path.join(folder, "formulas.plain.csv"))
