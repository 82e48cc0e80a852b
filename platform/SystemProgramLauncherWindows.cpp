#include <windows.h>

#include <QDesktopServices>
#include <QProcess>

#include "platform/ProgramLauncher.h"

namespace lanchou {

bool SystemProgramLauncher::start(const QString& program, const QStringList& arguments, Show show,
                                  const QString& workingDirectory) {
    if (program.isEmpty()) return false;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingDirectory);
    const WORD showCommand = show == Show::Minimized ? SW_SHOWMINIMIZED : SW_SHOWNORMAL;
    process.setCreateProcessArgumentsModifier(
        [showCommand](QProcess::CreateProcessArguments* args) {
            args->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
            args->startupInfo->wShowWindow = showCommand;
        });
    return process.startDetached();
}

bool SystemProgramLauncher::open(const QUrl& url) { return QDesktopServices::openUrl(url); }

}  // namespace lanchou
