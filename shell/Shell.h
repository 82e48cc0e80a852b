#pragma once

#include <QIcon>
#include <QString>

class QWidget;

namespace lanchou::shell {

// Process-wide set-up shared by the program and the window tests.
class Shell {
public:
    // Application names, the "宋体" font substitution and the window icon.
    // Call once after the QApplication exists.
    static void setUp();

    static QIcon icon();

    // The folder that holds the program file; pictures are read below it.
    static QString programFolder();
    static void setProgramFolder(const QString& folder);  // tests

    // Places a window in the middle of its screen (outer frame included).
    static void centerOnScreen(QWidget* window);

    // The font family that stands in for "宋体" on this machine.
    static QString songFamily();
};

}  // namespace lanchou::shell
