#pragma once

#include <QtGui/qwindowdefs.h>

namespace lanchou::platform {

// Asks the window manager to draw no frame and no title bar around a native
// window. On X11 that is the Motif hints with no decorations, as Qt sets them
// on its frameless windows but not on a splash screen, where it leaves the
// window type to speak: a window manager that reads only the Motif hints
// (weston's Xwayland manager) would frame the splash. Elsewhere nothing.
class FrameHint {
public:
    static void removeFrame(WId window);
    // Whether the window's Motif hints ask for no decorations (X11 only).
    static bool isFrameless(WId window);
};

}  // namespace lanchou::platform
