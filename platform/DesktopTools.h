#pragma once

#include <QString>
#include <QStringList>

namespace lanchou::platform {

// The desktop's own calculator and text editor. Both are started through
// ProgramLauncher and never waited for; one implementation file per OS.
class DesktopTools {
public:
    enum class Result {
        Started,
        ProgramMissing,  // no calculator / text editor found
        FileMissing,     // the file to open does not exist
        StartFailed,     // found, but it could not be started
    };

    // Starts the calculator with its window minimised.
    static Result startCalculator();
    // The calculator that startCalculator() would start; empty when none.
    static QString calculatorProgram();

    // Opens a text file in the text editor with its window shown normally. A
    // relative name is looked up in the current directory.
    static Result openTextFile(const QString& fileName);

    // The calculators looked for, in order (Linux).
    static QStringList calculatorCandidates();
    // Text editors tried when the desktop names no default for text files (Linux).
    static QStringList textEditorCandidates();
};

}  // namespace lanchou::platform
