#pragma once

#include <QWidget>

#include "platform/ProgramLauncher.h"

class QPushButton;

namespace lanchou::startup {

// The extras window: the desktop calculator, the converter and the release
// notes.
class fujia : public QWidget {
    Q_OBJECT

public:
    explicit fujia(QWidget* parent = nullptr);

    // The release notes, looked up in the current directory.
    static QString releaseNotesFileName();

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

private:
    lanchou::platform::ProgramLauncher::WhenFailed laterFailure(const QString& text);

    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
    QPushButton* command3_ = nullptr;
};

}  // namespace lanchou::startup
