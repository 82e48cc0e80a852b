#pragma once

class QWidget;

namespace lanchou {

// The Save button of the payroll window: asks for confirmation, then writes
// the window's texts into a workbook the user names.
class WorkbookExport {
public:
    static void saveClicked(QWidget* payrollWindow);
};

}  // namespace lanchou
