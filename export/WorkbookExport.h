#pragma once

#include <QString>

#include "export/PayrollSnapshot.h"

class QWidget;

namespace lanchou::exporting {

// The Save button of the payroll window: asks for confirmation, then writes
// what the window shows into a workbook the user names.
class WorkbookExport {
public:
    static void saveClicked(QWidget* parent, const PayrollSnapshot& snapshot);

    // The export proper, after the user said Yes: lays out the cells, asks
    // for the file name and saves. Reports every failure in a message box;
    // returns the saved path, or an empty string when nothing was written.
    static QString exportWorkbook(QWidget* parent, const PayrollSnapshot& snapshot);

    // The path the workbook is saved under: the dialog's answer, with ".xls"
    // added when the name has no extension.
    static QString withXlsSuffix(const QString& path);
};

}  // namespace lanchou::exporting
