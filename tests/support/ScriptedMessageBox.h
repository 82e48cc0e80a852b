#pragma once

#include <QList>
#include <QString>

#include "shell/AppMessageBox.h"

// Answers the program's message boxes without showing them, and records
// each one. A queued answer is used first; with none queued a box answers
// with its default button. Installed for as long as it lives.
class ScriptedMessageBox : public lanchou::shell::AppMessageBox {
public:
    struct Record {
        QString text;
        QString title;
        Buttons buttons;
        Icon icon;
        Result defaultButton;
        Result answer;
    };

    ScriptedMessageBox() : previous_(&instance()) { setInstance(this); }
    ~ScriptedMessageBox() override { setInstance(previous_); }
    ScriptedMessageBox(const ScriptedMessageBox&) = delete;
    ScriptedMessageBox& operator=(const ScriptedMessageBox&) = delete;

    Result ask(QWidget*, const QString& text, const QString& title, Buttons buttons, Icon icon,
               Result defaultButton) override {
        const Result answer = queued_.isEmpty() ? defaultButton : queued_.takeFirst();
        history_.append({text, title, buttons, icon, defaultButton, answer});
        return answer;
    }

    void setNextAnswer(Result answer) { queued_.append(answer); }
    const QList<Record>& history() const { return history_; }
    // Forgets the boxes shown and the answers not yet used.
    void clearHistory() {
        history_.clear();
        queued_.clear();
    }

private:
    AppMessageBox* previous_;
    QList<Result> queued_;
    QList<Record> history_;
};
