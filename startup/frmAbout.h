#pragma once

#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;

namespace lanchou::startup {

// The about box: title, version, description and disclaimer, an OK button
// and a button that starts the system information tool. Shown not modal and
// without an owner; a dialog so that Enter and Escape reach the buttons.
class frmAbout : public QDialog {
    Q_OBJECT

public:
    explicit frmAbout(QWidget* parent = nullptr);

    // The texts of lblDescription and lblDisclaimer; the runs of blanks are
    // part of the texts.
    static QString descriptionText();
    static QString disclaimerText();

    // Finds and starts the system information tool, or says it is unavailable.
    void StartSysInfo();

private:
    void Form_Load();

    QLabel* picIcon_;
    QLabel* lblTitle_;
    QLabel* lblVersion_;
    QLabel* lblDescription_;
    QFrame* line1_[2];
    QLabel* lblDisclaimer_;
    QPushButton* cmdOK_;
    QPushButton* cmdSysInfo_;
};

}  // namespace lanchou::startup
