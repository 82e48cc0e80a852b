#pragma once

#include <QPixmap>
#include <QWidget>

class QTimer;

namespace lanchou::startup {

// The splash window. It shows the splash picture for 2700 ms, then opens the
// payroll and update-notice windows and unloads itself.
class huanying : public QWidget {
    Q_OBJECT

public:
    explicit huanying(QWidget* parent = nullptr);

    QTimer* Timer1() const { return Timer1_; }
    // The picture loaded from the program's folder; null when it could not be read.
    const QPixmap& picture() const { return picture_; }

public slots:
    // The one tick of Timer1. Public so that tests need not wait 2.7 s.
    void Timer1_Timer();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QTimer* Timer1_;
    QPixmap picture_;
    bool ticked_ = false;
};

}  // namespace lanchou::startup
