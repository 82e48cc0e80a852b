#!/usr/bin/env python3
"""Writes a small .xlsx by hand with the features a reader must follow: the
first sheet listed is not sheet1.xml, shared strings with rich and phonetic
runs and _xHHHH_ escapes, inline strings, cells without references, a date
in a custom format, a boolean and an error value."""
import sys
import zipfile

NS = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" ' \
     'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
parts = {
    "[Content_Types].xml": '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>',
    "xl/workbook.xml": f'<?xml version="1.0" encoding="UTF-8"?><workbook {NS}><sheets>'
        '<sheet name="工资" sheetId="2" r:id="rId7"/><sheet name="其他" sheetId="1" r:id="rId1"/>'
        '</sheets></workbook>',
    "xl/_rels/workbook.xml.rels": '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        f'<Relationship Id="rId1" Type="{REL}/worksheet" Target="worksheets/sheet1.xml"/>'
        f'<Relationship Id="rId7" Type="{REL}/worksheet" Target="/xl/worksheets/pay.xml"/>'
        f'<Relationship Id="rId3" Type="{REL}/sharedStrings" Target="strings.xml"/>'
        f'<Relationship Id="rId4" Type="{REL}/styles" Target="styles.xml"/>'
        '</Relationships>',
    "xl/strings.xml": f'<?xml version="1.0" encoding="UTF-8"?><sst {NS} count="4" uniqueCount="4">'
        '<si><t>姓名</t></si>'
        '<si><r><rPr><b/></rPr><t>基本</t></r><r><t xml:space="preserve">薪资 </t></r><rPh sb="0" eb="2"><t>ジ</t></rPh></si>'
        '<si><t>a_x000D_b_x005F_x0041_</t></si>'
        '<si><t>奖金</t></si>'
        '</sst>',
    "xl/styles.xml": f'<?xml version="1.0"?><styleSheet {NS}><numFmts count="2">'
        '<numFmt numFmtId="164" formatCode="yyyy/mm/dd"/><numFmt numFmtId="165" formatCode="&quot;元&quot;0.00;[Red]-0.00"/>'
        '</numFmts><cellXfs count="4"><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="165"/><xf numFmtId="14"/></cellXfs></styleSheet>',
    "xl/worksheets/sheet1.xml": f'<?xml version="1.0"?><worksheet {NS}><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>wrong sheet</t></is></c></row></sheetData></worksheet>',
    "xl/worksheets/pay.xml": f'<?xml version="1.0"?><worksheet {NS}><sheetData>'
        '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="s"><v>3</v></c><c r="E1" t="inlineStr"><is><t>入职</t></is></c></row>'
        '<row r="3"><c t="s"><v>2</v></c><c><v>5000</v></c><c s="2"><v>0.1</v></c><c r="E3" s="1"><v>45352</v></c></row>'
        '<row r="4"><c r="A4" t="inlineStr"><is><r><t>王</t></r><r><t>五</t></r></is></c><c r="B4" s="3"><v>45352.5</v></c><c r="C4" t="b"><v>1</v></c><c r="D4" t="e"><v>#DIV/0!</v></c><c r="E4" t="str"><v>x</v></c></row>'
        '<row r="5"><c r="B5"><v>8353.4399999999996</v></c><c r="C5"><v>1E-3</v></c></row>'
        '</sheetData></worksheet>',
}
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    for name, text in parts.items():
        z.writestr(name, text)
