#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "shell/FileDialog.h"

// Answers the save dialog without showing it, and records each one. A
// queued name is the user's choice; with none queued the dialog counts as
// cancelled. Installed for as long as it lives.
class ScriptedFileDialog : public lanchou::shell::FileDialog {
public:
    struct Record {
        QString caption;
        QString filter;
        QString defaultSuffix;
    };

    ScriptedFileDialog() : previous_(&instance()) { setInstance(this); }
    ~ScriptedFileDialog() override { setInstance(previous_); }
    ScriptedFileDialog(const ScriptedFileDialog&) = delete;
    ScriptedFileDialog& operator=(const ScriptedFileDialog&) = delete;

    QString saveFileName(QWidget*, const QString& caption, const QString& filter,
                         const QString& defaultSuffix) override {
        history_.append({caption, filter, defaultSuffix});
        return queued_.isEmpty() ? QString() : queued_.takeFirst();
    }

    void setNextFileName(const QString& path) { queued_.append(path); }
    const QList<Record>& history() const { return history_; }
    // Forgets the dialogs shown and the names not yet used.
    void clearHistory() {
        history_.clear();
        queued_.clear();
    }

private:
    FileDialog* previous_;
    QStringList queued_;
    QList<Record> history_;
};
