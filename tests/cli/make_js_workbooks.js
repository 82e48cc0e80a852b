// Writes one table with the JavaScript libraries web systems export with:
// SheetJS (xlsx 0.18.5) as .xls, .ods, SpreadsheetML, HTML and .xlsx, and
// exceljs as .xlsx, plain and through its streaming writer.
//   node make_js_workbooks.js MODULES_FOLDER TABLE.csv OUT_FOLDER STEM
// Cells that read as numbers are written as numbers. A last column headed
// 合计 is written as a formula (the sum of the row's other figures) with the
// table's value as its stored result.
const path = require('path');
const fs = require('fs');
const [modules, tablePath, out, stem] = process.argv.slice(2);
const XLSX = require(path.join(modules, 'xlsx'));
const ExcelJS = require(path.join(modules, 'exceljs'));

const lines = fs.readFileSync(tablePath, 'utf8').split('\n').filter((l) => l.length > 0);
const rows = lines.map((l) =>
  l.split(',').map((c) => (c !== '' && !isNaN(Number(c)) ? Number(c) : c)));
const last = rows[0].length - 1;
const withFormula = rows[0][last] === '合计';
const sumOf = (r) => `SUM(B${r + 1}:${String.fromCharCode(65 + last - 1)}${r + 1})`;

const ws = XLSX.utils.aoa_to_sheet(rows);
if (withFormula) {
  for (let r = 1; r < rows.length; ++r) ws[XLSX.utils.encode_cell({ r, c: last })].f = sumOf(r);
}
const wb = XLSX.utils.book_new();
XLSX.utils.book_append_sheet(wb, ws, '工资表');
const base = path.join(out, `sheetjs-${stem}`);
XLSX.writeFile(wb, `${base}.xls`, { bookType: 'biff8' });
XLSX.writeFile(wb, `${base}.ods`, { bookType: 'ods' });
XLSX.writeFile(wb, `${base}-xml.xls`, { bookType: 'xlml' });
XLSX.writeFile(wb, `${base}-html.xls`, { bookType: 'html' });
XLSX.writeFile(wb, `${base}.xlsx`, { bookType: 'xlsx' });

const cells = (r, i) => (withFormula && i > 0 && r.length - 1 === last
  ? r.map((v, c) => (c === last ? { formula: sumOf(i), result: v } : v)) : r);
(async () => {
  const book = new ExcelJS.Workbook();
  const sheet = book.addWorksheet('工资表');
  rows.forEach((r, i) => sheet.addRow(cells(r, i)));
  await book.xlsx.writeFile(path.join(out, `exceljs-${stem}.xlsx`));
  const stream = new ExcelJS.stream.xlsx.WorkbookWriter({
    filename: path.join(out, `exceljs-stream-${stem}.xlsx`), useSharedStrings: false });
  const streamed = stream.addWorksheet('工资表');
  rows.forEach((r, i) => streamed.addRow(cells(r, i)).commit());
  streamed.commit();
  await stream.commit();
})().catch((e) => { console.error(e); process.exit(1); });
