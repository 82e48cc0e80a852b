#pragma once

#include <QString>
#include <QStringList>

#include "platform/ProgramLauncher.h"

namespace lanchou::platform {

// The desktop's own calculator and text editor. Both are started through
// ProgramLauncher and never waited for. Linux only (DesktopToolsLinux.cpp).
class DesktopTools {
public:
    enum class Result {
        Started,
        ProgramMissing,  // no calculator / text editor found
        FileMissing,     // the file to open does not exist
        StartFailed,     // found, but it could not be started
    };

    // Starts the calculator with its window minimised where the desktop
    // lets a program be started so. `whenFailed` runs if it ends reporting
    // failure later.
    static Result startCalculator(ProgramLauncher::WhenFailed whenFailed = {});
    // Options that ask `calculator` to start minimised; empty when it has none.
    static QStringList minimizedArguments(const QString& calculator);
    // The calculator that startCalculator() would start; empty when none.
    static QString calculatorProgram();

    // Opens a text file in the text editor with its window shown normally. A
    // relative name is looked up in the current directory. `whenFailed` runs
    // if the editor, or the opener that picks it, ends reporting failure.
    static Result openTextFile(const QString& fileName,
                               ProgramLauncher::WhenFailed whenFailed = {});

    // The calculators looked for, in order (Linux).
    static QStringList calculatorCandidates();
    // Text editors tried when the desktop names no default for text files (Linux).
    static QStringList textEditorCandidates();
};

}  // namespace lanchou::platform
