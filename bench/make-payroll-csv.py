#!/usr/bin/env python3
"""Writes a CSV of N employees' monthly figures, as a payroll office would
export it: UTF-8, CRLF, a name and an employee number beside the entries,
Chinese captions for some columns, many cells left empty."""
import random
import sys

def main():
    rows = int(sys.argv[1]) if len(sys.argv) > 1 else 1000000
    out = sys.stdout if len(sys.argv) < 3 else open(sys.argv[2], "w", encoding="utf-8", newline="")
    rng = random.Random(2023)
    header = ["工号", "姓名", "基本薪资", "HousingAllowance", "AssessedPostAllowance",
              "职务津贴", "RegionalAllowance", "PostAllowance", "OffsiteRentAllowance",
              "LodgingAllowance", "MealAllowance", "奖金", "OtherAdditions",
              "平时加班", "WeekendOvertimeHours", "HolidayOvertimeHours", "AbsenceDays",
              "PersonalLeaveDays", "病假天数", "LateEarlyHours", "LodgingServiceFee",
              "OtherDeductions", "实际工作天数"]
    surnames = "王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗"
    given = "伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂"
    lines = [",".join(header)]
    maybe = lambda p, v: v if rng.random() < p else ""
    for i in range(rows):
        basic = rng.randrange(2500, 30000)
        name = rng.choice(surnames) + rng.choice(given) + (rng.choice(given) if rng.random() < 0.6 else "")
        cells = [
            "E%07d" % (i + 1), name, str(basic),
            maybe(0.8, str(rng.randrange(0, 2000, 50))),
            maybe(0.6, "%.2f" % (rng.randrange(0, 300000) / 100)),
            maybe(0.3, str(rng.randrange(0, 3000, 100))),
            maybe(0.2, str(rng.randrange(0, 800, 10))),
            maybe(0.3, str(rng.randrange(0, 1500, 50))),
            maybe(0.05, str(rng.randrange(0, 2000, 100))),
            maybe(0.1, str(rng.randrange(0, 600, 50))),
            maybe(0.7, str(rng.randrange(0, 600, 10))),
            maybe(0.5, "%.2f" % (rng.randrange(0, 500000) / 100)),
            maybe(0.1, str(rng.randrange(0, 500))),
            maybe(0.4, str(rng.randrange(0, 40))),
            maybe(0.2, str(rng.randrange(0, 24))),
            maybe(0.05, str(rng.randrange(0, 24))),
            maybe(0.03, "1"),
            maybe(0.1, str(rng.randrange(0, 4))),
            maybe(0.1, "%.1f" % (rng.randrange(0, 10) / 2)),
            maybe(0.15, "%.1f" % (rng.randrange(0, 20) / 2)),
            maybe(0.2, str(rng.randrange(0, 300, 10))),
            maybe(0.2, "%.2f" % (rng.randrange(0, 20000) / 100)),
            "21.75" if rng.random() < 0.9 else rng.choice(["22", "21", "20.5"]),
        ]
        lines.append(",".join(cells))
        if len(lines) >= 10000:
            out.write("\r\n".join(lines) + "\r\n")
            lines = []
    if lines:
        out.write("\r\n".join(lines) + "\r\n")
    out.close()

if __name__ == "__main__":
    main()
