"""Writes a pay sheet with formulas, as openpyxl does (formulas without
stored results), behind an instructions sheet: make_formulas_xlsx.py OUT."""
import datetime
import sys

import openpyxl

book = openpyxl.Workbook()
book.active.title = "说明"
book.active["A1"] = "数据在第二页"
ws = book.create_sheet("工资表")
ws.append(["姓名", "基础", "补贴", "基本薪资", "系数", "奖金", "文字", "布尔", "错误", "空",
           "日期", "金额"])
ws.append(["张三", 5000, 915.6, "=B2+C2", 1.2, "=B2*E2", '="张"&"三"', "=B2>C2", "=1/0", '=""',
           datetime.date(2024, 3, 1), 5000])
ws["K2"].number_format = "yyyy-mm-dd"
ws["L2"].number_format = "#,##0.00"
ws.append(["李四", 3000, 0, "=B3+C3"])
ws.append(['=""', '=""'])  # looks blank
book.save(sys.argv[1])
