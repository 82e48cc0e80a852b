#!/usr/bin/env python3
"""Writes the seed corpus: a few real cases per fuzz target, in corpus/<target>/.

Run again after changing a target's input layout; the files are kept in the
repository so that every fuzz run starts from the same cases.
"""
import os
import struct
import sys

here = os.path.dirname(os.path.abspath(__file__))


def write(target, name, data):
    folder = os.path.join(here, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def gbk(text):
    return text.encode("gbk")


def amount():
    cases = ["5000", "21.75", "1 500", "- 5", ".5", "12.5元", "3e2", "2D3", "1.5e2.5", "5e+",
             "&H10", "&HFFFF", "&H80000000", "&O177777", "&H123456789", "1E999", "-1e-999",
             "0." + "0" * 330 + "1", "123456789012345678901234567890", "0.005", "-0.005",
             "8103.845", "0.1000000000000000055511151231257827", "1" + "0" * 309]
    for i, c in enumerate(cases):
        write("fuzz_amount", "text%02d" % i, c)
    for i, v in enumerate([0.125, 2.675, 1e15 + 0.5, 5e-324, 1.7976931348623157e308, -0.0049999]):
        write("fuzz_amount", "double%02d" % i, struct.pack("<d", v))


def calculation():
    fields = 21

    def row(values):
        cells = [""] * fields
        cells[20] = "21.75"
        for k, v in values.items():
            cells[k - 1] = v
        return ";".join(cells)

    write("fuzz_calculation", "basic", row({1: "5000"}))
    write("fuzz_calculation", "sick", row({1: "2500", 17: "2"}))
    write("fuzz_calculation", "absent", row({1: "3480", 15: "1"}))
    write("fuzz_calculation", "top_tax", row({1: "150000"}))
    write("fuzz_calculation", "everything",
          row({i: str(100 * i) for i in range(1, 21)} | {12: "10", 13: "8", 14: "3", 21: "22"}))
    write("fuzz_calculation", "zero_days", row({1: "5000", 21: "0"}))
    write("fuzz_calculation", "too_large", row({1: "1e308", 2: "1e308"}))
    write("fuzz_calculation", "entry_out_of_range", row({10: "&H123456789"}))
    write("fuzz_calculation", "tiny_days", row({1: "1e300", 21: "1e-300"}))


def csv_reader():
    write("fuzz_csv_reader", "plain", b"\x00a,b,c\r\n1,2,3\n4,5,6\r7,8,9")
    write("fuzz_csv_reader", "quoted", b"\x02h\n\"x,\"\"y\"\"\nz\",1\n\"open\r\n")
    write("fuzz_csv_reader", "mark", b"\x04\xEF\xBB\xBFa\r\n\r\n\"\"\r\nb\"c,d\"e\n")
    write("fuzz_csv_reader", "gbk", b"\x01" + gbk("姓名,基本薪资\r\n张三,3480\r李四,\"2,500\"\n"))
    write("fuzz_csv_reader", "gbk_bad", b"\x03" + gbk("a\r1\r\n") + b"\xff\xff\r")


def batch_job():
    write("fuzz_batch_job", "captions", "\x00姓名,基本薪资,病假天数\n李四,2500,2\n王五,8000,\n")
    write("fuzz_batch_job", "names",
          "\x02Name,BasicSalary,Bonus,WorkingDays,Note\r\na,1000,200,22,\"x,y\"\r\n"
          "b,&H123456789,,,\r\nc,1000,,0\r\nd,1,2,3,4,5\r\n")
    write("fuzz_batch_job", "gbk", b"\x01" + gbk("姓名,基本薪资,旷工天数\r\n张三,3480,1\r\n"))
    write("fuzz_batch_job", "duplicate", "\x00奖金,Bonus\n1,2\n")
    write("fuzz_batch_job", "mark_after_blank", "\x00\r\n\ufeffname,BasicSalary\r\na,1000\r\n")
    write("fuzz_batch_job", "mark_then_feff", "\x00\ufeff\ufeffname,BasicSalary\r\na,1000\r\n")


def xls_writer():
    def op(kind, sheet=0, row=0, col=0, extra=b""):
        return bytes([kind, sheet]) + struct.pack("<H", row) + bytes([col]) + extra

    sheet = bytes([9])
    write("fuzz_xls_writer", "full_rows", sheet + op(6, 0, 0, 0, b"\x02") + op(6, 0, 1, 0, b"\x00"))
    write("fuzz_xls_writer", "corner", sheet + op(1, 0, 0, 255, b"\x01\x00\x00") +
          op(1, 0, 1, 0, b"\x02\x00\x00"))
    write("fuzz_xls_writer", "mixed", sheet + sheet + op(0, 0, 3, 2, struct.pack("<d", -1234.56)) +
          op(2, 1, 0, 0, b"\x01\x03\x02\x05\x06\x07\x08\x09") + op(3, 0, 0, 0, b"\x05\x00\x07\x08\x0b\x0a\x09") +
          op(5, 0, 3, 2) + op(8, 1, 7, 7, b"\x34\x12") + op(7, 0, 0, 0, b"\x01\x00"))
    write("fuzz_xls_writer", "long_texts", sheet + op(4, 0, 0, 0, struct.pack("<H", 24617) + b"\x08") +
          op(4, 0, 1, 0, struct.pack("<H", 74) + b"\x00") + op(4, 0, 2, 0, struct.pack("<H", 8200) + b"\x0b"))
    write("fuzz_xls_writer", "out_of_order", sheet + op(8, 0, 5, 5, b"\x01\x00") + op(8, 0, 2, 2, b"\x02\x00") +
          op(3, 0, 5, 5, b"\x02\x00\x01") + op(6, 0, 4, 250, b"\x01"))


def converter():
    for i, c in enumerate(["100", "0.5", ".5", "5.", "-3.25", "+3", "007", "1e5", "1,000", "",
                           "0." + "0" * 330 + "1", "1" + "0" * 400, "14.648"]):
        write("fuzz_converter", "text%02d" % i, c)
    for i, v in enumerate([1.5e15, 1e-05, 0.1 + 0.2, 123456789012345678.0, float("inf")]):
        write("fuzz_converter", "double%02d" % i, struct.pack("<d", v))


def tax_law():
    # Layout: a year byte (2019 + n % 12), then per month a head byte (month,
    # year steps), a flags byte and the amounts; an everyday amount is a kind
    # byte 1 and three bytes of fen.
    def fen(yuan):
        return bytes([1]) + int(round(yuan * 100)).to_bytes(3, "big")

    def month(m, income, special, flags=0, extra=()):
        return bytes([m, flags]) + fen(income) + fen(special) + b"".join(fen(v) for v in extra)

    year = bytes([7])
    write("fuzz_tax_law", "published_75",
          year + b"".join(month(m, 10000, 1500, 2, [1000]) for m in (1, 2, 3)))
    write("fuzz_tax_law", "published_555",
          year + b"".join(month(m, 30000, 4500, 2, [2000]) for m in (1, 2, 3)))
    write("fuzz_tax_law", "bonus", year + month(1, 10000, 0, 16, [36000]) +
          month(2, 10000, 0, 16 | 32, [36001]))
    write("fuzz_tax_law", "rules", year + month(7, 40000, 0, 128) + month(8, 10000, 0, 128) +
          bytes([0x40 | 1, 64]) + fen(10000) + fen(0))
    write("fuzz_tax_law", "month_off_and_back", year + month(1, 20000, 0) + month(3, 0, 0) +
          month(2, 5000, 0) + month(12, 20000, 0, 8, [10]))
    write("fuzz_tax_law", "after_2027", bytes([9]) + month(1, 10000, 0, 16, [36000]) +
          bytes([0x40 | 1, 16]) + fen(10000) + fen(0) + fen(144001))


for make in (amount, calculation, csv_reader, batch_job, xls_writer, converter, tax_law):
    make()
sys.exit(0)
