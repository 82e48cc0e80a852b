// Writes one table with the JavaScript libraries web systems export with:
// SheetJS (xlsx, 0.18.5) as .xls, .ods, SpreadsheetML, HTML and .xlsx, each
// also with a formula column, and exceljs as .xlsx, plain and streamed.
//   node make_js_workbooks.js MODULES_FOLDER TABLE.csv OUT_FOLDER
// Cells that read as numbers are written as numbers; the last column of the
// "formula" files is a formula (the sum of the row's numbers) with its result.
const path = require('path');
const fs = require('fs');
const [modules, tablePath, out] = process.argv.slice(2);
const XLSX = require(path.join(modules, 'xlsx'));
const ExcelJS = require(path.join(modules, 'exceljs'));

const lines = fs.readFileSync(tablePath, 'utf8').split('\n').filter((l) => l.length > 0);
const rows = lines.map((l) => l.split(',').map((c) => (c !== '' && !isNaN(Number(c)) ? Number(c) : c)));

function sheetOf(withFormula) {
  const ws = XLSX.utils.aoa_to_sheet(rows);
  if (withFormula) {
    const last = rows[0].length;
    ws[XLSX.utils.encode_cell({ r: 0, c: last })] = { t: 's', v: '合计' };
    for (let r = 1; r < rows.length; ++r) {
      const sum = rows[r].filter((v) => typeof v === 'number').reduce((a, b) => a + b, 0);
      const from = XLSX.utils.encode_cell({ r, c: 1 });
      const to = XLSX.utils.encode_cell({ r, c: last - 1 });
      ws[XLSX.utils.encode_cell({ r, c: last })] = { t: 'n', v: sum, f: `SUM(${from}:${to})` };
    }
    ws['!ref'] = XLSX.utils.encode_range({ s: { r: 0, c: 0 }, e: { r: rows.length - 1, c: last } });
  }
  return ws;
}

for (const withFormula of [false, true]) {
  const wb = XLSX.utils.book_new();
  XLSX.utils.book_append_sheet(wb, sheetOf(withFormula), '工资表');
  const stem = path.join(out, withFormula ? 'sheetjs-formula' : 'sheetjs');
  XLSX.writeFile(wb, `${stem}.xls`, { bookType: 'biff8' });
  XLSX.writeFile(wb, `${stem}.ods`, { bookType: 'ods' });
  XLSX.writeFile(wb, `${stem}-xml.xls`, { bookType: 'xlml' });
  XLSX.writeFile(wb, `${stem}-html.xls`, { bookType: 'html' });
  XLSX.writeFile(wb, `${stem}.xlsx`, { bookType: 'xlsx' });
}

(async () => {
  const book = new ExcelJS.Workbook();
  const sheet = book.addWorksheet('工资表');
  rows.forEach((r) => sheet.addRow(r));
  await book.xlsx.writeFile(path.join(out, 'exceljs.xlsx'));
  const stream = new ExcelJS.stream.xlsx.WorkbookWriter({
    filename: path.join(out, 'exceljs-stream.xlsx'), useSharedStrings: false });
  const streamed = stream.addWorksheet('工资表');
  rows.forEach((r) => streamed.addRow(r).commit());
  streamed.commit();
  await stream.commit();
})().catch((e) => { console.error(e); process.exit(1); });
