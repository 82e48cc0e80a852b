#include <QDesktopServices>
#include <QProcess>

#include "platform/ProgramLauncher.h"

namespace lanchou::platform {

// X11 and Wayland give a starting program no say over its first window state,
// so Show::Minimized is a wish the desktop may not honour.
bool SystemProgramLauncher::start(const QString& program, const QStringList& arguments, Show,
                                  const QString& workingDirectory) {
    if (program.isEmpty()) return false;
    return QProcess::startDetached(program, arguments, workingDirectory);
}

bool SystemProgramLauncher::open(const QUrl& url) { return QDesktopServices::openUrl(url); }

}  // namespace lanchou::platform
