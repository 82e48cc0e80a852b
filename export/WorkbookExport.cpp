/*
 * Saves the payroll window's texts as a workbook file. After the user answers Yes, exportWorkbook
 * starts a spreadsheet session and writes every cell of the payroll layout in layout order, taking
 * each text from fixed text, a line edit or a label of the window. It then asks for a file name
 * and saves. A guard object ends the session on every way out. Every failure (a missing control,
 * an exception while writing or saving, a save result that is not ok) is shown in one message box
 * and returns an empty path; cancelling the file dialog returns one silently.
 */
#include "export/WorkbookExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>

#include "export/PayrollWorkbookLayout.h"
#include "shell/AppMessageBox.h"
#include "shell/FileDialog.h"
#include "xls/SpreadsheetApplication.h"

namespace lanchou::exporting {

namespace {

const char* const kConfirmText = "是否保存更改？";
const char* const kConfirmTitle = "岚筹 保存数据到中 Excel";

// Turns the save result's errno into a short reason. Any code not listed falls back to the
// system's own text for it, decoded with the local 8-bit encoding.
QString reasonFor(const platform::AtomicFileWriter::Result& r) {
    switch (r.error) {
        case EACCES:
        case EPERM:
            return QStringLiteral("没有写入该位置的权限");
        case ENOENT:
            return QStringLiteral("文件夹不存在");
        case ENOTDIR:
            return QStringLiteral("路径中有一部分不是文件夹");
        case EISDIR:
            return QStringLiteral("该名称是一个文件夹");
        case ENOSPC:
        case EDQUOT:
            return QStringLiteral("磁盘空间不足");
        case EROFS:
            return QStringLiteral("该位置是只读的");
        case ENAMETOOLONG:
            return QStringLiteral("文件名太长");
        case EIO:
            return QStringLiteral("磁盘读写出错");
        case EFBIG:
            return QStringLiteral("文件超过了系统允许的大小");
        default:
            break;
    }
    return QStringLiteral("系统错误：%1").arg(QString::fromLocal8Bit(std::strerror(r.error)));
}

// Picks the reason by the exception's dynamic type: a length_error is reported as a cell text over
// 32767 characters, a bad_alloc as lack of memory, and anything else through its what() text.
QString reasonFor(const std::exception& e) {
    if (dynamic_cast<const std::length_error*>(&e))
        return QStringLiteral("文字超过了一个单元格能容纳的 32767 个字符");
    if (dynamic_cast<const std::bad_alloc*>(&e)) return QStringLiteral("内存不足");
    return QStringLiteral("内部错误：%1").arg(QString::fromUtf8(e.what()));
}

void reportFailure(QWidget* parent, const QString& path, const QString& reason) {
    // Failures while filling cells pass an empty path, because no file has been chosen yet, so the
    // message leaves out the file line.
    const QString text = path.isEmpty() ? QStringLiteral("保存失败。\n原因：%1").arg(reason)
                                        : QStringLiteral("无法保存文件：\n%1\n原因：%2")
                                              .arg(QDir::toNativeSeparators(path), reason);
    shell::AppMessageBox::show(parent, text, QString::fromUtf8(kConfirmTitle),
                               shell::AppMessageBox::Buttons::Ok,
                               shell::AppMessageBox::Icon::Exclamation);
}

// The text a cell takes from its control, read at the moment it is written.
bool readSource(QWidget* window, const PayrollWorkbookLayout::Cell& cell, QString& text) {
    using Source = PayrollWorkbookLayout::Source;
    // Fails only when no child of the window has the expected name; a Fixed cell never fails.
    // Example: an Entry cell with control 3 looks for a QLineEdit named "Text3".
    switch (cell.source) {
        case Source::Fixed:
            text = QString::fromUtf8(cell.fixedText);
            return true;
        case Source::Entry:
            if (auto* edit =
                    window->findChild<QLineEdit*>(QStringLiteral("Text%1").arg(cell.control))) {
                text = edit->text();
                return true;
            }
            return false;
        case Source::Result:
            if (auto* label =
                    window->findChild<QLabel*>(QStringLiteral("Label%1").arg(cell.control))) {
                text = label->text();
                return true;
            }
            return false;
    }
    return false;
}

}  // namespace

void WorkbookExport::saveClicked(QWidget* payrollWindow) {
    const auto answer = shell::AppMessageBox::show(
        payrollWindow, QString::fromUtf8(kConfirmText), QString::fromUtf8(kConfirmTitle),
        shell::AppMessageBox::Buttons::YesNoCancel, shell::AppMessageBox::Icon::Exclamation,
        shell::AppMessageBox::Yes);
    // Only Yes goes on; No and Cancel both leave with nothing written.
    if (answer != shell::AppMessageBox::Yes) return;
    exportWorkbook(payrollWindow);
}

QString WorkbookExport::withXlsSuffix(const QString& path) {
    // Example: "pay" becomes "pay.xls", while "pay.csv" keeps its own suffix and an empty answer
    // stays empty.
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
    return path + QStringLiteral(".xls");
}

QString WorkbookExport::exportWorkbook(QWidget* payrollWindow) {
    xls::SpreadsheetApplication app;
    // Whatever happens below, the session ends before we return.
    struct QuitOnExit {
        xls::SpreadsheetApplication& app;
        ~QuitOnExit() { app.quit(); }
    } quitOnExit{app};

    try {
        app.addWorkbook();
        // The cells are filled before the file dialog, so a missing control is reported before the
        // user picks a name. A null window fails at the first cell.
        for (const PayrollWorkbookLayout::Cell& cell : PayrollWorkbookLayout::cells()) {
            QString text;
            if (!payrollWindow || !readSource(payrollWindow, cell, text)) {
                const QString control = cell.source == PayrollWorkbookLayout::Source::Entry
                                            ? QStringLiteral("Text%1").arg(cell.control)
                                            : QStringLiteral("Label%1").arg(cell.control);
                reportFailure(payrollWindow, QString(),
                              QStringLiteral("找不到工资窗口中的 %1").arg(control));
                return {};
            }
            // The QString goes in as UTF-8 through toStdString().
            app.setRange(cell.reference, text.toStdString());
        }
    } catch (const std::exception& e) {
        reportFailure(payrollWindow, QString(),
                      QStringLiteral("无法写入单元格：%1").arg(reasonFor(e)));
        return {};
    }

    const QString chosen = shell::FileDialog::getSaveFileName(
        payrollWindow, QStringLiteral("保存数据"), QStringLiteral("Excel Files (*.xls)"),
        QStringLiteral("xls"));
    if (chosen.isEmpty()) return {};  // cancelled: nothing written, nothing said
    const QString path = withXlsSuffix(chosen);

    platform::AtomicFileWriter::Result result;
    try {
        // encodeName gives the path in the file system's encoding.
        result = app.saveAs(QFile::encodeName(path).toStdString());
    } catch (const std::exception& e) {
        reportFailure(payrollWindow, path, reasonFor(e));
        return {};
    }
    // A failed save may come back in the result rather than as an exception; both are reported
    // with the chosen path.
    if (!result.ok()) {
        reportFailure(payrollWindow, path, reasonFor(result));
        return {};
    }
    return path;
}

}  // namespace lanchou::exporting
