#pragma once

#include <QObject>

class QWidget;

namespace lanchou::shell {

// Keeps a top-level window out of the task bar. Qt's own way (a tool window)
// would also keep the window above every other window of the program, so on
// X11 the window is marked "skip taskbar" itself, each time its native
// window is created and before it is mapped. Other platforms: nothing.
class NoTaskbarEntry : public QObject {
    Q_OBJECT

public:
    static void apply(QWidget* window);

    // Whether the marker is on the window's native window (X11 only).
    static bool isApplied(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

}  // namespace lanchou::shell
