#!/usr/bin/env python3
"""Writes a year of payroll for N employees in month order (all of January,
then all of February, ...), with the columns of the current-law tax: month,
given contributions for most, special additional deductions, other
deductions, a few on the yearly deduction rule and a December bonus for some.
  make-tax-csv.py EMPLOYEES OUT.csv [MONTHS]"""
import random
import sys


def main():
    employees = int(sys.argv[1])
    out = open(sys.argv[2], "w", encoding="utf-8", newline="")
    months = int(sys.argv[3]) if len(sys.argv) > 3 else 12
    rng = random.Random(2026)
    out.write("工号,姓名,月份,基本薪资,奖金,平时加班,病假天数,养老保险,医疗保险,失业保险,公积金,"
              "子女教育,住房贷款利息,赡养老人,其他扣除,按年减除,全年一次性奖金\r\n")
    people = []
    for i in range(employees):
        basic = rng.randrange(3000, 60000)
        given = rng.random() < 0.7
        people.append((
            "E%07d" % (i + 1), "员工%d" % (i + 1), basic,
            ("%.2f" % (basic * 0.08), "%.2f" % (basic * 0.02), "%.2f" % (basic * 0.005),
             "%.2f" % (basic * 0.07)) if given else ("", "", "", ""),
            "2000" if rng.random() < 0.4 else "", "1000" if rng.random() < 0.3 else "",
            "3000" if rng.random() < 0.2 else "", "200" if rng.random() < 0.1 else "",
            "是" if basic < 5000 and rng.random() < 0.5 else "",
            str(rng.randrange(10000, 200000)) if rng.random() < 0.3 else ""))
    for m in range(1, months + 1):
        month = "2026-%02d" % m
        lines = []
        for (no, name, basic, given, child, loan, elder, other, yearly, bonus) in people:
            overtime = str(rng.randrange(0, 20)) if rng.random() < 0.3 else ""
            sick = "1" if rng.random() < 0.05 else ""
            lines.append(",".join((no, name, month, str(basic), "" if m != 6 else "1000",
                                   overtime, sick) + given +
                                  (child, loan, elder, other, yearly, bonus if m == 12 else "")))
        out.write("\r\n".join(lines) + "\r\n")


main()
