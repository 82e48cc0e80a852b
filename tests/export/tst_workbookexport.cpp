// The Save button's flow through the message-box and file-dialog seams.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "FileSizeLimit.h"
#include "ScriptedFileDialog.h"
#include "ScriptedMessageBox.h"
#include "TempFolder.h"
#include "XlsReadBack.h"
#include "export/PayrollWorkbookLayout.h"
#include "export/WorkbookExport.h"
#include "payroll/zhujiemian.h"
#include "shell/AppMessageBox.h"
#include "xls/PlainNumber.h"

using lanchou::exporting::PayrollWorkbookLayout;
using lanchou::exporting::WorkbookExport;
using lanchou::payroll::zhujiemian;
using lanchou::shell::AppMessageBox;

namespace {

// The real payroll window; its Save button runs the export.
std::unique_ptr<QWidget> makePayrollWindow() { return std::make_unique<zhujiemian>(); }

// Finds the button by object name and clicks it. If the button is missing, QVERIFY2 records the
// failure and returns from this helper only, so the calling test goes on running.
void press(QWidget* w, const char* command) {
    auto* button = w->findChild<QPushButton*>(QString::fromLatin1(command));
    QVERIFY2(button, command);
    button->click();
}

// Entry n is the line edit whose object name is "Text<n>". The lookup gives null when no such
// child exists.
QLineEdit* entry(QWidget* w, int n) {
    return w->findChild<QLineEdit*>(QStringLiteral("Text%1").arg(n));
}
// Result n here is the label whose object name is "Label<n>". Callers pass the label number
// itself, from 34 to 45.
QLabel* result(QWidget* w, int n) {
    return w->findChild<QLabel*>(QStringLiteral("Label%1").arg(n));
}

// Typical figures: numbers, a text with letters after digits, empty
// fields, Chinese text and the private-use character. The results are the
// window's own, from its Calculate button, with one of them then emptied.
void fillTypicalFigures(QWidget* w) {
    // Text1 to Text20 get these twenty values in order. Text4 and Text11 stay empty, Text7 holds
    // "12abc", and Text20 holds the Chinese remark with the private-use character.
    const QStringList entries{"5000", "800", "1200", "",  "300.50", "0",         "12abc",
                              "0",    "0",   "1000", "",  "10",     "8",         "0",
                              "0",    "1",   "0",    "2", "50",     "备注\uE7AC"};
    for (int i = 1; i <= 20; ++i) entry(w, i)->setText(entries[i - 1]);
    // Command2 runs the window's calculation, which fills the result labels from the entries
    // above.
    press(w, "Command2");
    // Label45 holds the net pay. A non-empty value shows that the calculation ran before anything
    // is cleared.
    QVERIFY(!result(w, 45)->text().isEmpty());
    // Label42 is emptied after calculating, so one result cell has nothing to write. The export
    // test later checks that row 21, column 1 is absent.
    result(w, 42)->clear();
}

// Takes a snapshot of Text1 to Text21, each with its read-only state, and of Label34 to Label45.
// Comparing two snapshots shows whether an export changed anything in the window.
QStringList allTexts(QWidget* w) {
    QStringList texts;
    for (int i = 1; i <= 21; ++i)
        texts << entry(w, i)->text() << (entry(w, i)->isReadOnly() ? "ro" : "rw");
    for (int i = 34; i <= 45; ++i) texts << result(w, i)->text();
    return texts;
}

// What the 57 cells must hold for the window as it stands.
std::map<XlsReadBack::Key, XlsReadBack::Cell> expectedCells(QWidget* w) {
    // Keys are {sheet, row, column}, and every expected cell is on sheet 0.
    std::map<XlsReadBack::Key, XlsReadBack::Cell> want;
    for (const auto& cell : PayrollWorkbookLayout::cells()) {
        QString text;
        switch (cell.source) {
            case PayrollWorkbookLayout::Source::Fixed:
                // Fixed cells carry their own caption text from the layout, independent of the
                // window.
                text = QString::fromUtf8(cell.fixedText);
                break;
            case PayrollWorkbookLayout::Source::Entry:
                text = entry(w, cell.field)->text();
                break;
            case PayrollWorkbookLayout::Source::Result:
                // Result fields are numbered from 1, so result 12 maps to Label45.
                text = result(w, cell.field + 33)->text();  // result 1 is Label34
                break;
        }
        // An empty source gives no cell at all, so an empty entry must be missing from the file
        // rather than stored as empty text.
        if (text.isEmpty()) continue;
        const std::string utf8 = text.toStdString();
        // Text that parses as a plain number is expected as a numeric cell, so "5000" becomes the
        // number 5000. Anything else, such as "12abc", stays text.
        if (auto n = lanchou::xls::PlainNumber::parse(utf8)) {
            want[{0, cell.row, cell.column}] = XlsReadBack::number(*n);
        } else {
            want[{0, cell.row, cell.column}] = XlsReadBack::text(utf8);
        }
    }
    return want;
}

// Hidden entries are listed too, so a leftover temporary file from a failed save would show up.
QStringList folderEntries(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

}  // namespace

// box_ answers and records every message box the window shows. dialog_ does the same for the file
// dialog, returning the name queued with setNextFileName.
class tst_workbookexport : public QObject {
    Q_OBJECT

    ScriptedMessageBox box_;
    ScriptedFileDialog dialog_;

private slots:
    void initTestCase() {}
    // Both histories are cleared before every test, so each test counts boxes and dialogs from
    // zero.
    void init() {
        box_.clearHistory();
        dialog_.clearHistory();
    }

    // Every answer except Yes must abandon the save at the confirmation box.
    void confirmationBoxAndAnswersOtherThanYes_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("No") << int(AppMessageBox::No);
        QTest::newRow("Cancel or closed") << int(AppMessageBox::Cancel);
    }
    void confirmationBoxAndAnswersOtherThanYes() {
        QFETCH(int, answer);
        auto window = makePayrollWindow();
        fillTypicalFigures(window.get());
        const QStringList before = allTexts(window.get());
        QTemporaryDir dir;
        // A file name is queued so that, if the dialog wrongly opened, a file would really be
        // written and the empty-folder check would catch it.
        dialog_.setNextFileName(dir.filePath("should-not-exist.xls"));

        box_.setNextAnswer(AppMessageBox::Result(answer));
        // Command4 is the Save button.
        press(window.get(), "Command4");

        QCOMPARE(box_.history().size(), 1);
        const ScriptedMessageBox::Record& box = box_.history().constFirst();
        QCOMPARE(box.text, QStringLiteral("是否保存更改？"));
        QCOMPARE(box.title, QStringLiteral("岚筹 保存数据到中 Excel"));
        QCOMPARE(box.buttons, AppMessageBox::Buttons::YesNoCancel);
        QCOMPARE(box.icon, AppMessageBox::Icon::Exclamation);
        QCOMPARE(box.defaultButton, AppMessageBox::Yes);
        // Answering No or Cancel must end the flow before the file dialog opens.
        QVERIFY(dialog_.history().isEmpty());
        QVERIFY(folderEntries(dir.path()).isEmpty());
        QCOMPARE(allTexts(window.get()), before);
    }

    void yesWritesTheFiftySevenCells_data() {
        QTest::addColumn<bool>("cleared");
        QTest::newRow("typical figures") << false;
        QTest::newRow("after clearing the fields") << true;
    }
    void yesWritesTheFiftySevenCells() {
        QFETCH(bool, cleared);
        auto window = makePayrollWindow();
        fillTypicalFigures(window.get());
        // Command6 empties the fields, so only the fixed cells remain to be written.
        if (cleared) press(window.get(), "Command6");
        const QStringList before = allTexts(window.get());
        QTemporaryDir dir;
        // Typed without an extension: ".xls" is added.
        dialog_.setNextFileName(dir.filePath("三月工资"));
        box_.setNextAnswer(AppMessageBox::Yes);
        press(window.get(), "Command4");

        QCOMPARE(dialog_.history().size(), 1);
        QCOMPARE(dialog_.history().constFirst().filter, QStringLiteral("Excel Files (*.xls)"));
        QCOMPARE(dialog_.history().constFirst().defaultSuffix, QStringLiteral("xls"));
        // After a successful save, the confirmation stays the only box shown.
        QCOMPARE(box_.history().size(), 1);  // no message after a save
        QCOMPARE(folderEntries(dir.path()), QStringList{"三月工资.xls"});
        QCOMPARE(allTexts(window.get()), before);

        // QFile::encodeName gives the path in local 8-bit form for the two readers.
        const std::string path = QFile::encodeName(dir.filePath("三月工资.xls")).toStdString();
        const auto want = expectedCells(window.get());
        // After clearing, the 25 fixed captions in column A are all that is left.
        if (cleared) QCOMPARE(int(want.size()), 25);  // column A only
        // The file must read back the same through both readers, freexl and xlrd.
        for (const XlsReadBack& read :
             {XlsReadBack::withFreexl(path), XlsReadBack::withXlrd(path)}) {
            QVERIFY2(read.ok, read.error.c_str());
            QVERIFY(read.cells == want);
            for (const auto& [key, cell] : read.cells) {
                // No cell lies beyond column C, since the column index is zero-based.
                QVERIFY(std::get<2>(key) <= 2);
                // Wherever "21.75" appears, it must be stored as a number, never as text.
                QVERIFY(cell.isNumber || cell.text != "21.75");
            }
        }
        if (!cleared) {
            const XlsReadBack read = XlsReadBack::withXlrd(path);
            QCOMPARE(read.cells.at({0, 0, 1}), XlsReadBack::number(5000));
            // Text7 "12abc" has digits followed by letters, so it is stored as text, not as 12.
            QCOMPARE(read.cells.at({0, 6, 1}), XlsReadBack::text("12abc"));
            QCOMPARE(read.cells.at({0, 19, 1}), XlsReadBack::text("备注\uE7AC"));
            QCOMPARE(read.cells.at({0, 24, 0}), XlsReadBack::text("实发薪资"));
            const double netPay = result(window.get(), 45)->text().toDouble();
            // The net pay cell must equal Label45 read as a double.
            QCOMPARE(read.cells.at({0, 24, 1}), XlsReadBack::number(netPay));
            QVERIFY(!read.cells.count({0, 3, 1}));   // empty Text4
            QVERIFY(!read.cells.count({0, 21, 1}));  // empty Label42
        }
    }

    // A second save to the same path must rewrite the whole file. Text2 was 800 in the first file,
    // and it must be absent after being cleared and saved again.
    void secondExportStartsAfresh() {
        auto window = makePayrollWindow();
        fillTypicalFigures(window.get());
        QTemporaryDir dir;
        const QString path = dir.filePath("工资.xls");
        box_.setNextAnswer(AppMessageBox::Yes);
        dialog_.setNextFileName(path);
        press(window.get(), "Command4");
        // The result labels are not recalculated here. expectedCells reads them as they stand.
        for (int i = 1; i <= 20; ++i) entry(window.get(), i)->clear();
        entry(window.get(), 1)->setText("6000");
        box_.setNextAnswer(AppMessageBox::Yes);
        dialog_.setNextFileName(path);  // replacing was confirmed in the dialog
        press(window.get(), "Command4");

        const XlsReadBack read = XlsReadBack::withFreexl(QFile::encodeName(path).toStdString());
        QVERIFY2(read.ok, read.error.c_str());
        QVERIFY(read.cells == expectedCells(window.get()));
        QCOMPARE(read.cells.at({0, 0, 1}), XlsReadBack::number(6000));
        QVERIFY(!read.cells.count({0, 1, 1}));
    }

    // Cancelling the dialog must not lead to an error box. Only the confirmation is counted.
    void cancelledFileDialogWritesAndShowsNothing() {
        auto window = makePayrollWindow();
        fillTypicalFigures(window.get());
        const QStringList before = allTexts(window.get());
        box_.setNextAnswer(AppMessageBox::Yes);
        press(window.get(), "Command4");  // nothing queued: the dialog is cancelled
        QCOMPARE(dialog_.history().size(), 1);
        QCOMPARE(box_.history().size(), 1);
        QCOMPARE(allTexts(window.get()), before);
    }

    // Each row names a way to fail and a word the error message must contain.
    void failingSaveKeepsOldFileAndTexts_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("reason");
        QTest::newRow("read-only folder") << "readonly"
                                          << "权限";
        QTest::newRow("disk full part-way") << "limit"
                                            << "大小";
        QTest::newRow("folder missing") << "missing"
                                        << "文件夹不存在";
    }
    void failingSaveKeepsOldFileAndTexts() {
        QFETCH(QString, failure);
        QFETCH(QString, reason);
        auto window = makePayrollWindow();
        fillTypicalFigures(window.get());
        const QStringList before = allTexts(window.get());
        TempFolder dir;
        const QString folder = QString::fromStdString(dir.path().string());
        // In the "missing" case the file sits in a subfolder that does not exist.
        const QString path =
            failure == "missing" ? folder + "/不存在/工资.xls" : folder + "/工资.xls";
        // An old workbook is put in place first, so the test can show it survives the failed save.
        if (failure != "missing") TempFolder::writeAll(dir.file("工资.xls"), "old workbook");
        // Some systems cannot make a folder read-only, so the row is skipped there.
        if (failure == "readonly" && !dir.makeReadOnly())
            QSKIP("cannot make a folder read-only on this system");

        box_.setNextAnswer(AppMessageBox::Yes);
        dialog_.setNextFileName(path);
        {
            // The 2048-byte size limit exists only for the duration of the press and is gone
            // before the checks run.
            std::unique_ptr<FileSizeLimit> limit;
            if (failure == "limit") limit = std::make_unique<FileSizeLimit>(2048);
            press(window.get(), "Command4");
        }
        dir.makeWritable();

        // The second box is the error that follows the confirmation.
        QCOMPARE(box_.history().size(), 2);
        const ScriptedMessageBox::Record& box = box_.history().at(1);
        QVERIFY2(box.text.contains(path), qPrintable(box.text));
        QVERIFY2(box.text.contains(reason), qPrintable(box.text));
        QCOMPARE(box.icon, AppMessageBox::Icon::Exclamation);
        QCOMPARE(allTexts(window.get()), before);
        if (failure == "missing") {
            // A missing subfolder must not be created by the save.
            QVERIFY(folderEntries(folder).isEmpty());
        } else {
            // Exactly the old file remains: no temporary file and no partial workbook.
            QCOMPARE(folderEntries(folder), QStringList{"工资.xls"});
            QCOMPARE(TempFolder::readAll(dir.file("工资.xls")), std::string("old workbook"));
        }
    }

    // ".xls" is added only when the file name part has no extension. The check ignores case, a dot
    // in a folder name does not count, and an empty name stays empty.
    void suffixRule_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("saved");
        QTest::newRow("no extension") << "/d/工资"
                                      << "/d/工资.xls";
        QTest::newRow("xls") << "/d/a.xls"
                             << "/d/a.xls";
        QTest::newRow("upper case") << "/d/a.XLS"
                                    << "/d/a.XLS";
        QTest::newRow("dot in folder only") << "/d.x/a"
                                            << "/d.x/a.xls";
        QTest::newRow("cancelled") << ""
                                   << "";
    }
    void suffixRule() {
        QFETCH(QString, chosen);
        QFETCH(QString, saved);
        // withXlsSuffix is tested on its own, with no window or dialog involved.
        QCOMPARE(WorkbookExport::withXlsSuffix(chosen), saved);
    }
};

// QTEST_MAIN supplies main, creates the application object and runs every private slot in turn.
QTEST_MAIN(tst_workbookexport)
#include "tst_workbookexport.moc"
