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


def header_locator():
    # First byte: bit 0 a workbook, bits 1-3 the row given as the header.
    write("fuzz_header_locator", "title_and_two_rows",
          "\x01某某公司2026年3月工资表\n2026年3月\t\t单位：元\n姓名\t基本薪资\t津贴\t\t奖金\n"
          "\t\t应付房补\t考核岗位\n津贴\t\n张三\t#5000\t#500\t#500\t#1200\n合    计\t#5000\n")
    write("fuzz_header_locator", "three_levels",
          "\x01姓名\t基本工资\t其他应扣\t\n\t\t事假\t病假\n\t\t天数\t天数\n张三\t#1\t#2\t#3\n")
    write("fuzz_header_locator", "given_row", "\x04BasicSalary\tBonus\n底薪\t奖金\t实发薪资\n1\t2\n")
    write("fuzz_header_locator", "no_standard_pay", "\x00姓名\t岗位工资\t奖金\n张三\t1\t2\n")
    write("fuzz_header_locator", "duplicate", "\x00基本工资\t基本薪资\n1\t2\n")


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


ODS_HEAD = ('<?xml version="1.0" encoding="UTF-8"?><office:document-content '
            'xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
            'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
            'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0">'
            '<office:body><office:spreadsheet>')
ODS_TAIL = '</office:spreadsheet></office:body></office:document-content>'


def ods_reader():
    # Layout: a byte that picks the sheet, then content.xml.
    cell = '<table:table-cell office:value-type="%s" %s><text:p>%s</text:p></table:table-cell>'
    rows = ('<table:table-row>' + cell % ("string", "", "姓名") + cell % ("string", "", "基本薪资") +
            '<table:table-cell table:number-columns-repeated="1022"/></table:table-row>'
            '<table:table-row>' + cell % ("string", "", "张<text:s text:c=\"2\"/>三") +
            cell % ("float", 'office:value="5000"', "5,000") +
            cell % ("percentage", 'office:value="0.15"', "15%") +
            cell % ("date", 'office:date-value="2026-03-01T08:30:00"', "x") +
            cell % ("boolean", 'office:boolean-value="true"', "TRUE") +
            '<table:table-cell table:formula="of:=1/0"><text:p>#DIV/0!</text:p></table:table-cell>'
            '<table:table-cell table:number-columns-spanned="2" office:value-type="currency" '
            'office:value="1.5"/><table:covered-table-cell/></table:table-row>'
            '<table:table-row table:number-rows-repeated="1000"><table:table-cell '
            'table:number-columns-repeated="1024"/></table:table-row>')
    write("fuzz_ods_reader", "two_sheets", b"\x01" + (
        ODS_HEAD + '<table:table table:name="a"><table:table-row>' + cell % ("string", "", "x") +
        '</table:table-row></table:table><table:table table:name="工资表">' + rows +
        '</table:table>' + ODS_TAIL).encode())
    write("fuzz_ods_reader", "annotation", b"\x00" + (
        ODS_HEAD + '<table:table table:name="s"><table:table-row><table:table-cell '
        'office:value-type="string"><office:annotation><text:p>c</text:p></office:annotation>'
        '<text:p>a</text:p><text:p>b<text:tab/>c<text:line-break/></text:p>'
        '</table:table-cell></table:table-row></table:table>' + ODS_TAIL).encode())


def spreadsheetml_reader():
    head = ('<?xml version="1.0"?>\n<?mso-application progid="Excel.Sheet"?>\n'
            '<Workbook xmlns="urn:schemas-microsoft-com:office:spreadsheet" '
            'xmlns:ss="urn:schemas-microsoft-com:office:spreadsheet" '
            'xmlns:html="http://www.w3.org/TR/REC-html40">')
    sheet = ('<Worksheet ss:Name="工资表"><Table><Row><Cell ss:MergeAcross="1" ss:MergeDown="1">'
             '<Data ss:Type="String">姓名</Data></Cell><Cell><Data ss:Type="String"><html:B>基本'
             '</html:B>薪资</Data><Comment><Data>c</Data></Comment></Cell></Row>'
             '<Row ss:Index="3"><Cell ss:Index="3"><Data ss:Type="Number">5000</Data></Cell>'
             '<Cell ss:Formula="=1/0"><Data ss:Type="Error">#DIV/0!</Data></Cell>'
             '<Cell ss:Formula="=X"/><Cell><Data ss:Type="DateTime">2026-03-01T00:00:00.000'
             '</Data></Cell><Cell><Data ss:Type="Boolean">1</Data></Cell></Row></Table>'
             '</Worksheet>')
    write("fuzz_spreadsheetml_reader", "one_sheet", b"\x00" + (head + sheet + '</Workbook>').encode())
    write("fuzz_spreadsheetml_reader", "second_sheet",
          b"\x01" + (head + '<Worksheet ss:Name="a"/>' + sheet + '</Workbook>').encode())
    # Declared in GBK, as web systems write it: recoded before expat reads it.
    write("fuzz_spreadsheetml_reader", "gbk_declared",
          b"\x00" + (head.replace('<?xml version="1.0"?>', '<?xml version="1.0" encoding="GBK"?>')
                     + sheet + '</Workbook>').encode("gbk"))


def html_reader():
    table = ('<table><tr><td>公司</td></tr></table><table border=1><caption>c</caption>'
             '<tr><th rowspan=2>姓名</th><th colspan=2>基本薪资</th></tr><tr><td>a<br>b</td>'
             '<td>&amp;&nbsp;&#x5F20;</td></tr><tr><td x:num="5000">5,000</td>'
             '<td sdval="0.1" sdnum="2052;0;0.00">0.10</td><td data-t="n" data-v="1.5">1.5</td>'
             '<td data-t="b" data-v="true">TRUE</td></tr></table>')
    write("fuzz_html_reader", "utf8", b"\x00" + ('<html><head><meta charset="utf-8"></head><body>' +
                                                table + '</body></html>').encode())
    write("fuzz_html_reader", "gbk_meta", b"\x00" + (
        '<html><head><meta http-equiv="Content-Type" content="text/html; charset=gb2312">'
        '</head><body>' + table).encode("gbk"))
    write("fuzz_html_reader", "gbk_named", b"\x01" + table.encode("gbk"))


def content_sniffer():
    write("fuzz_content_sniffer", "csv", "姓名,基本薪资\n张三,5000\n")
    write("fuzz_content_sniffer", "html", "\ufeff <!DOCTYPE html><html><table>")
    write("fuzz_content_sniffer", "spreadsheetml",
          '<?xml version="1.0"?><Workbook xmlns="urn:schemas-microsoft-com:office:spreadsheet">')
    write("fuzz_content_sniffer", "pdf", "%PDF-1.7\n")
    write("fuzz_content_sniffer", "biff4", b"\x09\x04\x06\x00\x00\x00\x10\x00")
    # A compound file of two 512-byte sectors: the FAT, then the directory
    # with a root entry and a short Workbook stream in the mini stream.
    header = bytearray(512)
    header[0:8] = b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"
    struct.pack_into("<HHHH", header, 0x18, 0x3E, 3, 0xFFFE, 9)
    struct.pack_into("<H", header, 0x20, 6)
    struct.pack_into("<IIIIIII", header, 0x2C, 1, 1, 0, 4096, 0xFFFFFFFE, 0, 0xFFFFFFFE)
    struct.pack_into("<I", header, 0x4C, 0)
    for i in range(1, 109):
        struct.pack_into("<I", header, 0x4C + 4 * i, 0xFFFFFFFF)
    fat = bytearray(b"\xFF" * 512)
    struct.pack_into("<III", fat, 0, 0xFFFFFFFD, 0xFFFFFFFE, 0xFFFFFFFE)

    def entry(name, kind, start, size):
        e = bytearray(128)
        n = (name + "\0").encode("utf-16-le")
        e[0:len(n)] = n
        struct.pack_into("<HB", e, 0x40, len(n), kind)
        struct.pack_into("<III", e, 0x44, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF)
        struct.pack_into("<II", e, 0x74, start, size)
        return e
    directory = entry("Root Entry", 5, 2, 64) + entry("Workbook", 2, 0, 8) + bytes(256)
    stream = b"\x09\x08\x08\x00\x00\x06\x05\x00" + bytes(504)
    write("fuzz_content_sniffer", "mini_stream_xls", bytes(header + fat + directory + stream))



# --- workbooks -------------------------------------------------------------

def le16(v):
    return struct.pack("<H", v)


def le32(v):
    return struct.pack("<I", v)


def record(rid, body):
    return le16(rid) + le16(len(body)) + body


def biff_stream(globals_body, sheet_body, name=b"Sheet1"):
    """BOF, BOUNDSHEET, the globals' records, EOF; then the one sheet."""
    bof = lambda kind: record(0x0809, le16(0x0600) + le16(kind) + le16(0x0DBB) + le16(1996) + bytes(8))
    eof = record(0x000A, b"")
    bound = lambda at: record(0x0085, le32(at) + le16(0) + bytes([len(name), 0]) + name)
    xfs = b"".join(record(0x00E0, le16(0) + le16(0) + bytes(16)) for _ in range(16))
    head = bof(5)
    at = len(head) + len(bound(0)) + len(xfs) + len(globals_body) + len(eof)
    return head + bound(at) + xfs + globals_body + eof + bof(0x10) + sheet_body + eof


def mini_compound_file(stream):
    """A compound file that keeps a short stream in the mini stream."""
    assert len(stream) < 4096
    minis = (len(stream) + 63) // 64
    container = (minis * 64 + 511) // 512
    header = bytearray(512)
    header[0:8] = b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"
    struct.pack_into("<HHHHH", header, 0x18, 0x3E, 3, 0xFFFE, 9, 6)
    struct.pack_into("<IIIIIIII", header, 0x2C, 1, 1, 0, 4096, 2, 1, 0xFFFFFFFE, 0)
    for i in range(109):
        struct.pack_into("<I", header, 0x4C + 4 * i, 0 if i == 0 else 0xFFFFFFFF)
    fat = [0xFFFFFFFD, 0xFFFFFFFE, 0xFFFFFFFE] + \
          [3 + i + 1 if i + 1 < container else 0xFFFFFFFE for i in range(container)]
    fat += [0xFFFFFFFF] * (128 - len(fat))
    directory = bytearray(512)

    def entry(n, name, kind, child, start, size):
        e = bytearray(128)
        raw = name.encode("utf-16-le")
        e[0:len(raw)] = raw
        struct.pack_into("<HBB", e, 0x40, len(raw) + 2 if name else 0, kind, 1)
        struct.pack_into("<III", e, 0x44, 0xFFFFFFFF, 0xFFFFFFFF, child)
        struct.pack_into("<II", e, 0x74, start, size)
        directory[128 * n:128 * n + 128] = e

    entry(0, "Root Entry", 5, 1, 3, minis * 64)
    entry(1, "Workbook", 2, 0xFFFFFFFF, 0, len(stream))
    entry(2, "", 0, 0xFFFFFFFF, 0, 0)
    entry(3, "", 0, 0xFFFFFFFF, 0, 0)
    mini_fat = [i + 1 if i + 1 < minis else 0xFFFFFFFE for i in range(minis)]
    mini_fat += [0xFFFFFFFF] * (128 - len(mini_fat))
    body = stream + bytes(container * 512 - len(stream))
    return bytes(header) + struct.pack("<128I", *fat) + bytes(directory) + \
        struct.pack("<128I", *mini_fat) + body


def soffice_files(folder, table_csv, kinds):
    """LibreOffice's own files of a CSV table, where it is installed."""
    import shutil
    import subprocess
    import tempfile
    soffice = shutil.which("soffice")
    if not soffice:
        print("soffice not found: LibreOffice seeds left as they are", file=sys.stderr)
        return {}
    out = {}
    with tempfile.TemporaryDirectory() as d:
        with open(os.path.join(d, "t.csv"), "w", encoding="utf-8") as f:
            f.write(table_csv)
        for kind in kinds:
            subprocess.run([soffice, "--headless", "-env:UserInstallation=file://" + d + "/profile",
                            "--infilter=CSV:44,34,76,1", "--convert-to", kind, "--outdir", d,
                            os.path.join(d, "t.csv")], check=True, capture_output=True)
            ext = kind.split(":")[0]
            with open(os.path.join(d, "t." + ext), "rb") as f:
                out[kind] = f.read()
    return out


PAY_TABLE = ("姓名,基本薪资,奖金,病假天数,入职日期,备注\n"
             "张三,5000,1234.56,0.5,2024-03-01,=B2+C2\n"
             "李四,0.1,1E+20,2,,\"多行\n文字\"\n"
             ",,,,,\n"
             "王五,-3,=1/0,=1>0,=\"文\"&\"字\",0.125\n")


def xls_reader():
    target = "fuzz_xls_reader"
    sst = record(0x00FC, le32(3) + le32(3) + le16(2) + b"\x00ab" + le16(2) + b"\x01\xaa\x85\x44\x8d" +
                 le16(3) + b"\x00xyz")
    cells = (record(0x00FD, le16(0) + le16(0) + le16(15) + le32(0)) +
             record(0x00FD, le16(0) + le16(1) + le16(15) + le32(1)) +
             record(0x0203, le16(1) + le16(0) + le16(15) + struct.pack("<d", 5915.6)) +
             record(0x027E, le16(1) + le16(1) + le16(15) + le32((1234 << 2) | 2)) +
             record(0x00BD, le16(2) + le16(0) + le16(15) + le32((7 << 2) | 2) + le16(15) +
                    le32((12345 << 2) | 3) + le16(1)) +
             record(0x0205, le16(3) + le16(0) + le16(15) + b"\x07\x01") +
             record(0x0006, le16(3) + le16(1) + le16(15) + b"\x00\x00\x00\x00\x00\x00\xff\xff" +
                    le16(0) + le32(0) + le16(3) + b"\x1e\x01\x00") +
             record(0x0207, le16(2) + b"\x00ok") + record(0x00FD, le16(4) + le16(0) + le16(15) + le32(2)))
    write(target, "mini_stream", b"\x02" + mini_compound_file(biff_stream(sst, cells)))
    # The shape that once read past the stream: a text declaring 60,000
    # characters holding 20, an empty continuation, one of 31 bytes.
    crafted = (record(0x00FC, le32(2) + le32(2) + le16(60000) + b"\x00" + b"a" * 20) +
               record(0x003C, b"") + record(0x003C, b"\x00" + b"b" * 30))
    write(target, "crafted_continuations", b"\x02" + mini_compound_file(
        biff_stream(crafted, record(0x00FD, le16(0) + le16(0) + le16(15) + le32(1)))))
    write(target, "cut_header", b"\x02" + mini_compound_file(biff_stream(
        record(0x00FC, le32(2) + le32(2) + le16(2) + b"\x00ab" + le16(5)) +
        record(0x003C, b"\x00cdefg") + record(0x003C, le16(1) + b"\x00x"), b"")))
    # Tables for the writer and the reader to agree on, plain and edited.
    write(target, "table", b"\x00\x02" + b"\x00\x00\x01\x00\x02" + struct.pack("<d", -1234.56) +
          b"\x01\x01\x00\x00\x00\x05\x07" + b"\x02\x00\x09\x00\x03\x0f\x03")
    write(target, "edited", b"\x01\x0c\x00" + b"\x01\x00\x01\x00\x00\x04\x07" + b"\x02\x00\x00\x00\x00\x03\x0f\x03" +
          b"\x20\x00\x00\x41" + b"\x80\x00\x00\xff" + b"\x40\x02\x01\x00")
    for kind, data in soffice_files(None, PAY_TABLE, ["xls"]).items():
        write(target, "libreoffice_" + kind.replace(":", "_").replace(" ", "_").replace(".", ""),
              b"\x02" + data)


def xlsx_reader():
    target = "fuzz_xlsx_reader"
    write(target, "table", b"\x00\x02" + b"\x00\x00\x01\x00\x02" + struct.pack("<d", -1234.56) +
          b"\x01\x01\x05\x00\x03" + struct.pack("<d", 5915.6) + b"\x02\x00\x09\x00\x03\x0f\x03" +
          b"\x03\x01\x00\x00\x00\x01")
    sheet = ('<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="inlineStr">'
             '<is><r><t>基本</t></r><r><t xml:space="preserve">薪资 </t></r><rPh><t>x</t></rPh></is></c>'
             '</row><row r="3"><c r="A3" s="1"><v>45352.5</v></c><c r="C3"><f>C2*2</f></c>'
             '<c r="D3" t="e"><f>1/0</f><v>#DIV/0!</v></c><c r="E3" t="b"><v>1</v></c>'
             '<c r="F3" t="str"><f>"a"&amp;"b"</f><v>ab</v></c><c r="XFD3" s="2"><v>0.15</v></c></row>'
             '<row><c t="d"><v>2024-03-01</v></c><c><v>1e400</v></c></row></sheetData></worksheet>')
    strings = '<sst><si><t>姓名_x000D_</t></si><si><r><t>a</t></r></si></sst>'
    styles = ('<styleSheet><numFmts><numFmt numFmtId="164" formatCode="yyyy&quot;年&quot;m&quot;月&quot;"/>'
              '</numFmts><cellXfs><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="9"/></cellXfs>'
              '</styleSheet>')
    write(target, "parts", b"\x01" + sheet.encode() + b"\xff" + strings.encode() + b"\xff" +
          styles.encode())
    for kind, data in soffice_files(None, PAY_TABLE, ["xlsx"]).items():
        write(target, "libreoffice_" + kind, b"\x02" + data)
    try:
        import io
        import openpyxl
        book = openpyxl.Workbook()
        ws = book.active
        ws.title = "工资表"
        ws.append(["姓名", "基本薪资", "岗位津贴", "应发"])
        ws.append(["张三", 5000, 915.6, "=B2+C2"])
        ws.append(["李四", "=1/0", True, "=\"x\"&A3"])
        book.create_sheet("说明")["A1"] = "见第一页"
        out = io.BytesIO()
        book.save(out)
        write(target, "openpyxl_formulas", b"\x02" + out.getvalue())
    except ImportError:
        print("openpyxl not found: its seed left as it is", file=sys.stderr)



makers = [amount, calculation, csv_reader, batch_job, header_locator, xls_writer, converter, tax_law, xls_reader,
          xlsx_reader, ods_reader, spreadsheetml_reader, html_reader, content_sniffer]
wanted = sys.argv[1:]
for make in makers:
    if not wanted or make.__name__ in wanted:
        make()
sys.exit(0)
