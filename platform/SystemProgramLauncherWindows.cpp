/*
 * Starts programs detached through QProcess and opens addresses with ShellExecuteW, passing the
 * requested window state to both. Nothing is followed after it starts, so the failure callback is
 * dropped and running() stays at zero.
 */
#include <windows.h>

#include <shellapi.h>

#include <QDir>
#include <QProcess>
#include <string>

#include "platform/ProgramLauncher.h"

namespace lanchou::platform {

// Started programs are detached and never counted.
int SystemProgramLauncher::running() { return 0; }

// Windows tells nobody how a started program ends: `whenFailed` never runs.
bool SystemProgramLauncher::start(const QString& program, const QStringList& arguments, Show show,
                                  const QString& workingDirectory, WhenFailed) {
    if (program.isEmpty()) return false;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingDirectory);
    // Normal is the fallback for any other value.
    const WORD showCommand = show == Show::Minimized   ? SW_SHOWMINIMIZED
                             : show == Show::Maximized ? SW_SHOWMAXIMIZED
                                                       : SW_SHOWNORMAL;
    // Asks for the show state through the startup information given to CreateProcess; without
    // STARTF_USESHOWWINDOW, Windows ignores wShowWindow.
    process.setCreateProcessArgumentsModifier(
        [showCommand](QProcess::CreateProcessArguments* args) {
            args->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
            args->startupInfo->wShowWindow = showCommand;
        });
    // The detached program does not depend on this QProcess, so the object may go out of scope at
    // once.
    return process.startDetached();
}

bool SystemProgramLauncher::open(const QUrl& url, Show show, WhenFailed) {
    // Local files go as native paths with backslashes; anything else goes as a fully encoded
    // address.
    const std::wstring target = url.isLocalFile()
                                    ? QDir::toNativeSeparators(url.toLocalFile()).toStdWString()
                                    : url.toString(QUrl::FullyEncoded).toStdWString();
    // The same mapping as start(), with Normal for any other value.
    const int showCommand = show == Show::Maximized   ? SW_SHOWMAXIMIZED
                            : show == Show::Minimized ? SW_SHOWMINIMIZED
                                                      : SW_SHOWNORMAL;
    // Above 32 means the default program was started.
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, showCommand));
    return result > 32;
}

}  // namespace lanchou::platform
