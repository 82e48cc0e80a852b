#pragma once

#include <QFont>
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

    // The folder the pictures and the release notes are read below: the
    // program's own (platform::ProgramFolder).
    static QString programFolder();

    // Places a window in the middle of its screen (outer frame included),
    // moved into the screen's available area where it would stick out.
    static void centerOnScreen(QWidget* window);

    // The font family that stands in for "宋体" on this machine.
    static QString songFamily();

    // The family of the program's one-glyph face, which draws the
    // private-use character U+E7AC (GBK A7CE) as a blank one ideograph wide.
    static QString blankFamily();
    // `font` with the one-glyph face behind it for glyphs it lacks.
    static QFont withBlankFallback(QFont font);

    // The program's default font: a face whose digits and Latin letters are
    // half as wide as an ideograph (6 px at 9 pt), as the layouts expect.
    static QFont defaultFont();
};

}  // namespace lanchou::shell
