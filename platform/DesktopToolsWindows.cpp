/*
 * Windows versions of the DesktopTools lookups: the calculator is one fixed path under system32,
 * checked for existence, and Notepad is the only text editor; no start-up options ask for a
 * minimised window.
 */
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/DesktopTools.h"
#include "platform/ProgramLauncher.h"

namespace lanchou::platform {

namespace {
const QString kCalculator = QStringLiteral("C:\\Windows\\system32\\calc.exe");
}

QStringList DesktopTools::calculatorCandidates() { return {kCalculator}; }

QStringList DesktopTools::minimizedArguments(const QString&) { return {}; }

QStringList DesktopTools::textEditorCandidates() { return {QStringLiteral("notepad.exe")}; }

QString DesktopTools::calculatorProgram() {
    // Empty when calc.exe is absent at that path, which startCalculator reports as ProgramMissing.
    return QFileInfo::exists(kCalculator) ? kCalculator : QString();
}

// notepad.exe is found through the system's program search and given the
// bare file name, which it resolves in the current directory.
DesktopTools::Result DesktopTools::openTextFile(const QString& fileName,
                                                ProgramLauncher::WhenFailed whenFailed) {
    const QFileInfo file(QDir::current(), fileName);
    // The existence check uses the current directory, matching the folder Notepad is started in
    // below.
    if (!file.isFile()) return Result::FileMissing;
    const QString notepad = QStandardPaths::findExecutable(QStringLiteral("notepad.exe"));
    // Empty when not found on the search path.
    if (notepad.isEmpty()) return Result::ProgramMissing;
    return ProgramLauncher::instance().start(notepad, {fileName}, ProgramLauncher::Show::Normal,
                                             QDir::currentPath(), std::move(whenFailed))
               ? Result::Started
               : Result::StartFailed;
}

}  // namespace lanchou::platform
