#pragma once

#include <QList>

#include "platform/ProgramLauncher.h"

// Records what the windows ask to start or open instead of doing it.
class RecordingLauncher : public lanchou::platform::ProgramLauncher {
public:
    struct Start {
        QString program;
        QStringList arguments;
        Show show;
        QString workingDirectory;
    };

    bool start(const QString& program, const QStringList& arguments, Show show,
               const QString& workingDirectory, WhenFailed whenFailed) override {
        starts.append({program, arguments, show, workingDirectory});
        if (succeed) failures.append(std::move(whenFailed));
        return succeed;
    }
    bool open(const QUrl& url, Show show, WhenFailed whenFailed) override {
        opened.append(url);
        openShows.append(show);
        if (succeed) failures.append(std::move(whenFailed));
        return succeed;
    }
    // The last started program (or opener) ends reporting failure.
    void failLast() {
        if (!failures.isEmpty() && failures.constLast()) failures.constLast()();
    }
    void clear() {
        starts.clear();
        opened.clear();
        openShows.clear();
        failures.clear();
        succeed = true;
    }

    QList<Start> starts;
    QList<QUrl> opened;
    QList<Show> openShows;
    QList<WhenFailed> failures;  // of the programs that started, in order
    bool succeed = true;
};
