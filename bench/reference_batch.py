#!/usr/bin/env python3
"""A straightforward model of lanchou-batch, written for clarity rather than
speed: the csv module, the calculation step by step in floats, each amount
rounded through decimal. It reads the header by field name or caption and
writes the same CSV as lanchou-batch (UTF-8 with a byte-order mark) for plain
decimal entries; it is the yardstick bench/batch-vs-reference.py measures the
tool against.

usage: bench/reference_batch.py INPUT.csv OUTPUT.csv
"""
import csv
import sys
from decimal import ROUND_HALF_UP, Decimal

FIELDS = [
    ("BasicSalary", "基本薪资"), ("HousingAllowance", "应付房补"),
    ("AssessedPostAllowance", "考核岗位津贴"), ("DutyAllowance", "职务津贴"),
    ("RegionalAllowance", "地区津贴"), ("PostAllowance", "岗位津贴"),
    ("OffsiteRentAllowance", "外租津贴"), ("LodgingAllowance", "住宿津贴"),
    ("MealAllowance", "伙食津贴"), ("Bonus", "奖金"), ("OtherAdditions", "补项"),
    ("WeekdayOvertimeHours", "平时加班"), ("WeekendOvertimeHours", "周六日加班"),
    ("HolidayOvertimeHours", "法定节假日加班"), ("AbsenceDays", "旷工天数"),
    ("PersonalLeaveDays", "事假天数"), ("SickLeaveDays", "病假天数"),
    ("LateEarlyHours", "迟到早退时数"), ("LodgingServiceFee", "住宿服务费"),
    ("OtherDeductions", "其他减项"), ("WorkingDays", "实际工作天数"),
]
RESULTS = ["WeekdayOvertimePay", "WeekendOvertimePay", "HolidayOvertimePay",
           "AbsenceDeduction", "PersonalLeaveDeduction", "SickLeaveDeduction",
           "LateEarlyDeduction", "GrossPayable", "SocialInsurance", "HousingFund",
           "IncomeTax", "NetPay"]
TAX = [(500, 0.05, 0), (2000, 0.10, 25), (5000, 0.15, 125), (20000, 0.20, 375),
       (40000, 0.25, 1375), (60000, 0.30, 3375), (80000, 0.35, 6375),
       (100000, 0.40, 10375), (float("inf"), 0.45, 15375)]


def amount(v):
    """15 significant digits, then two places with a 5 going away from zero."""
    text = str(Decimal(format(v, ".15g")).quantize(Decimal("0.01"), ROUND_HALF_UP))
    if text == "-0.00":
        text = "0.00"
    return text, float(text)


def number(text):
    try:
        return float(text.replace(" ", "")) if text else 0.0
    except ValueError:
        return 0.0


def calculate(t):
    out = {}

    def show(name, v):
        out[name], shown = amount(v)
        return shown

    s = t[1] + t[2] + t[3]
    f = show("HousingFund", s * 0.05)
    h = (s / t[21]) / 8
    o1 = show("WeekdayOvertimePay", (t[12] * h) * 1.5)
    o2 = show("WeekendOvertimePay", (t[13] * h) * 2)
    o3 = show("HolidayOvertimePay", (t[14] * h) * 3)
    a = show("AbsenceDeduction", (t[15] * 8) * h)
    p = show("PersonalLeaveDeduction", (t[16] * 8) * h)
    m = h * (t[17] * 8)
    k = show("SickLeaveDeduction", m - (m * 0.7))
    lat = show("LateEarlyDeduction", h * t[18])
    g = (t[1] + t[2] + t[3] + t[4] + t[5] + t[6] + t[7] + t[8] + t[9] + t[10] + t[11] + o1 + o2
         + o3 - a - p - k - lat - t[19] - t[20])
    g = show("GrossPayable", g)
    i = show("SocialInsurance", s * 0.08)
    y = g - i
    r = 0.0
    if y <= 3500:
        out["IncomeTax"] = "0"
    else:
        x = y - 3500
        upto, rate, quick = next(row for row in TAX if x <= row[0])
        r = show("IncomeTax", x * rate - quick)
    show("NetPay", g - i - r - f)
    return [out[name] for name in RESULTS]


def main():
    source, target = sys.argv[1], sys.argv[2]
    with open(source, encoding="utf-8-sig", newline="") as f_in, \
            open(target, "w", encoding="utf-8-sig", newline="") as f_out:
        reader = csv.reader(f_in)
        writer = csv.writer(f_out, lineterminator="\r\n")
        header = next(reader)
        column = {}
        for c, name in enumerate(header):
            for e, (field, caption) in enumerate(FIELDS):
                if name in (field, caption):
                    column[e] = c
        writer.writerow(header + RESULTS)
        for row in reader:
            if not row:
                continue
            t = [0.0] * 22
            for e in range(21):
                c = column.get(e)
                t[e + 1] = number(row[c]) if c is not None else 21.75 if e == 20 else 0.0
            writer.writerow(row + calculate(t))


if __name__ == "__main__":
    main()
