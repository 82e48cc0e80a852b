#pragma once

#include <QString>

class QWidget;

namespace lanchou::exporting {

// The Save button of the payroll window: asks for confirmation, then writes
// the window's texts into a workbook the user names.
class WorkbookExport {
public:
    static void saveClicked(QWidget* payrollWindow);

    // The export proper, after the user said Yes: fills the cells from the
    // window's controls, asks for the file name and saves. Reports every
    // failure in a message box; returns the saved path, or an empty string
    // when nothing was written.
    static QString exportWorkbook(QWidget* payrollWindow);

    // The path the workbook is saved under: the dialog's answer, with ".xls"
    // added when the name has no extension.
    static QString withXlsSuffix(const QString& path);
};

}  // namespace lanchou::exporting
