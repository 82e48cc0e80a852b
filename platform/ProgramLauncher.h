#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace lanchou::platform {

// Starting other programs and opening addresses, without waiting for them.
// Tests install a recording fake with setInstance().
class ProgramLauncher {
public:
    enum class Show { Normal, Minimized, Maximized };
    // Runs later, on the user-interface thread, when a started program (or
    // the opener that hands an address on) ends reporting failure.
    using WhenFailed = std::function<void()>;

    virtual ~ProgramLauncher() = default;

    // Starts one program file with its arguments, never through a shell.
    // False when it could not be started. The program is followed to its
    // end without waiting for it, and outlives this program.
    virtual bool start(const QString& program, const QStringList& arguments, Show show,
                       const QString& workingDirectory = QString(), WhenFailed whenFailed = {}) = 0;

    // Opens a web address or a local file with the user's default application.
    virtual bool open(const QUrl& url, Show show = Show::Normal, WhenFailed whenFailed = {}) = 0;

    static ProgramLauncher& instance();
    static void setInstance(ProgramLauncher* launcher);  // nullptr: back to the system's
};

// The operating system's launcher. Linux only (SystemProgramLauncherLinux.cpp).
class SystemProgramLauncher : public ProgramLauncher {
public:
    bool start(const QString& program, const QStringList& arguments, Show show,
               const QString& workingDirectory = QString(), WhenFailed whenFailed = {}) override;
    bool open(const QUrl& url, Show show = Show::Normal, WhenFailed whenFailed = {}) override;

    // How many started programs are still being followed.
    static int running();
};

}  // namespace lanchou::platform
