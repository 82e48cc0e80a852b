#pragma once

#include <QtGui/qwindowdefs.h>

namespace lanchou::platform {

// Asks the window manager to leave a native window out of the task bar and
// the pager. On X11 that is the _NET_WM_STATE "skip" states, added to the
// states the window already has; elsewhere nothing is done.
class TaskbarHint {
public:
    static void skipTaskbar(WId window);
    // Whether the window carries the "skip taskbar" state (X11 only).
    static bool skipsTaskbar(WId window);
};

}  // namespace lanchou::platform
