#pragma once

#include <QDateTime>
#include <QString>
#include <QWidget>
#include <array>

class QCloseEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTimer;

namespace lanchou::payroll {

// The payroll window: 21 entries, 12 results, the main window. Other parts
// of the program find its controls by object name (Text1..Text21,
// Label1..Label45, Command1..Command7), never through this header.
class zhujiemian : public QWidget {
    Q_OBJECT

public:
    explicit zhujiemian(QWidget* parent = nullptr);

    // The clock text of status-bar panel 3 for one moment:
    // "yyyy年MM月dd日", two blanks, "HH:mm:ss" (24-hour).
    static QString clockText(const QDateTime& when);

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void Timer1_Timer();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();

private:
    void createControls();
    void Form_Load();
    void loadBanner();

    std::array<QGroupBox*, 6> frames_{};      // Frame1..Frame5, index = n
    std::array<QLineEdit*, 22> texts_{};      // Text1..Text21, index = n
    std::array<QLabel*, 46> labels_{};        // Label1..Label45, index = n
    std::array<QPushButton*, 8> commands_{};  // Command1..Command7, index = n
    QLabel* image1_ = nullptr;
    QStatusBar* statusBar1_ = nullptr;
    std::array<QLabel*, 4> panels_{};  // panels 1..3 of the status bar
    QTimer* timer1_ = nullptr;
};

}  // namespace lanchou::payroll
