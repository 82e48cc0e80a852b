#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace lanchou::platform {

// Starting other programs and opening addresses, without waiting for them.
// Tests install a recording fake with setInstance().
class ProgramLauncher {
public:
    enum class Show { Normal, Minimized };

    virtual ~ProgramLauncher() = default;

    // Starts one program file with its arguments, never through a shell.
    // False when it could not be started.
    virtual bool start(const QString& program, const QStringList& arguments, Show show,
                       const QString& workingDirectory = QString()) = 0;

    // Opens a web address or a local file with the user's default application.
    virtual bool open(const QUrl& url) = 0;

    static ProgramLauncher& instance();
    static void setInstance(ProgramLauncher* launcher);  // nullptr: back to the system's
};

// The operating system's launcher; one implementation file per OS.
class SystemProgramLauncher : public ProgramLauncher {
public:
    bool start(const QString& program, const QStringList& arguments, Show show,
               const QString& workingDirectory = QString()) override;
    bool open(const QUrl& url) override;
};

}  // namespace lanchou::platform
