#include <unistd.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include "platform/ProgramLauncher.h"
#include "platform/WindowMinimizer.h"

namespace lanchou::platform {

namespace {

int& runningCount() {
    static int count = 0;
    return count;
}

// Starts a program as a child that is followed to its end without being
// waited for; its process id, or 0. Nothing ties it to this program: no pipes (a program that
// writes after we are gone must not die of it), its own session, and the
// process object is never destroyed while it runs, since destroying it
// would kill the program. One that is still running when this program ends
// simply goes on.
qint64 startFollowed(const QString& program, const QStringList& arguments,
                     const QString& workingDirectory, ProgramLauncher::WhenFailed whenFailed) {
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments(arguments);
    process->setWorkingDirectory(workingDirectory);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->setChildProcessModifier([] { ::setsid(); });
    QObject::connect(process, &QProcess::finished, process,
                     [process, whenFailed](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         --runningCount();
                         if ((status != QProcess::NormalExit || exitCode != 0) && whenFailed)
                             // Outside the process's own signal, as a message may follow.
                             QTimer::singleShot(0, whenFailed);
                     });
    process->start();
    // Only the start is waited for: fork and exec report back at once.
    if (!process->waitForStarted()) {
        delete process;
        return 0;
    }
    ++runningCount();
    return process->processId();
}

}  // namespace

int SystemProgramLauncher::running() { return runningCount(); }

// X11 and Wayland give a starting program no say over its first window
// state. A window that is to be minimised is minimised by request once it
// shows (X11); nothing asks for a maximised one.
bool SystemProgramLauncher::start(const QString& program, const QStringList& arguments, Show show,
                                  const QString& workingDirectory, WhenFailed whenFailed) {
    if (program.isEmpty()) return false;
    const qint64 pid = startFollowed(program, arguments, workingDirectory, std::move(whenFailed));
    if (pid > 0 && show == Show::Minimized) WindowMinimizer::minimizeWhenShown(pid);
    return pid > 0;
}

// xdg-open hands the address to the desktop's default program and reports
// whether that worked in its exit status (e.g. 4 when the default text
// editor needs a terminal that is not there). It takes no window state.
bool SystemProgramLauncher::open(const QUrl& url, Show, WhenFailed whenFailed) {
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty() || !url.isValid()) return false;
    return startFollowed(opener, {url.toString(QUrl::FullyEncoded)}, QString(),
                         std::move(whenFailed)) > 0;
}

}  // namespace lanchou::platform
