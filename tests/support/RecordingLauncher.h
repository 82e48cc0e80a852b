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
               const QString& workingDirectory) override {
        starts.append({program, arguments, show, workingDirectory});
        return succeed;
    }
    bool open(const QUrl& url) override {
        opened.append(url);
        return succeed;
    }
    void clear() {
        starts.clear();
        opened.clear();
        succeed = true;
    }

    QList<Start> starts;
    QList<QUrl> opened;
    bool succeed = true;
};
