#pragma once

#include <QObject>

class QTimer;

namespace lanchou::platform {

// Asks the window manager to minimise the first window that a started
// program shows, once it is on screen. On X11 that is the ICCCM request any
// client may make (WM_CHANGE_STATE to Iconic), which window managers honour;
// no Linux launcher can ask for the state up front. Elsewhere, or when the
// program shows no window of its own within the time limit (one that hands
// over to a copy already running, say), nothing is done.
class WindowMinimizer : public QObject {
public:
    static void minimizeWhenShown(qint64 pid, int limitMs = 10000);

private:
    WindowMinimizer(qint64 pid, int limitMs);
    void look();

    qint64 pid_;
    int triesLeft_;
    QTimer* timer_;
};

}  // namespace lanchou::platform
