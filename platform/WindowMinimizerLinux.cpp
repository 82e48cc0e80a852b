/*
 * Minimises the first viewable top-level window whose _NET_WM_PID matches a started process, by
 * sending the ICCCM WM_CHANGE_STATE message to the root window. minimizeWhenShown creates a
 * WindowMinimizer that is parented to the application. Its timer calls look() every 100 ms until a
 * window has been minimised or the tries run out, and then the object deletes itself. Without xcb
 * support, or when Qt is not running on xcb, no object is created.
 */
#include <QGuiApplication>
#include <QTimer>

#include "platform/WindowMinimizer.h"

#if defined(LANCHOU_HAVE_XCB)
#include <cstdlib>
#include <vector>

#include "platform/X11Session.h"
#endif

namespace lanchou::platform {

namespace {

// Poll interval. With the default 10000 ms limit this gives 10000 / 100 + 1 = 101 looks.
constexpr int kLookEveryMs = 100;

#if defined(LANCHOU_HAVE_XCB)
std::vector<xcb_window_t> children(xcb_connection_t* c, xcb_window_t w) {
    std::vector<xcb_window_t> found;
    // A failed request gives a null reply, which leaves the list empty; std::free(nullptr) does
    // nothing.
    xcb_query_tree_reply_t* reply = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
    if (reply) {
        const xcb_window_t* kids = xcb_query_tree_children(reply);
        found.assign(kids, kids + xcb_query_tree_children_length(reply));
    }
    std::free(reply);
    return found;
}

bool viewable(xcb_connection_t* c, xcb_window_t w) {
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
    // Only VIEWABLE counts: the window and all its ancestors are mapped. A failed query counts as
    // not shown.
    const bool shown = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return shown;
}

// The program's top-level windows: the window manager's client list, or
// without one the root's children and their children (a frame holds the
// client window).
std::vector<xcb_window_t> topLevels(xcb_connection_t* c, xcb_window_t root) {
    std::vector<uint32_t> listed =
        X11Session::property(c, root, X11Session::atom(c, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
    // Converts the 32-bit property values into window ids.
    if (!listed.empty()) return {listed.begin(), listed.end()};
    std::vector<xcb_window_t> all;
    for (xcb_window_t w : children(c, root)) {
        all.push_back(w);
        // Only two levels deep: the root's children and their direct children.
        for (xcb_window_t inner : children(c, w)) all.push_back(inner);
    }
    return all;
}

bool minimizeShownWindowOf(qint64 pid) {
    xcb_connection_t* c = X11Session::connection();
    if (!c) return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen) return false;
    const xcb_atom_t pidAtom = X11Session::atom(c, "_NET_WM_PID");
    for (xcb_window_t w : topLevels(c, screen->root)) {
        const std::vector<uint32_t> owner = X11Session::property(c, w, pidAtom, XCB_ATOM_CARDINAL);
        // The pid is cut to 32 bits to match the CARDINAL value. Windows without _NET_WM_PID are
        // skipped.
        if (owner.empty() || owner.front() != uint32_t(pid) || !viewable(c, w)) continue;
        xcb_client_message_event_t request{};
        request.response_type = XCB_CLIENT_MESSAGE;
        request.format = 32;
        request.window = w;
        request.type = X11Session::atom(c, "WM_CHANGE_STATE");
        request.data.data32[0] = 3;  // IconicState
        // Sent to the root with the substructure masks so that the window manager, not the client,
        // receives it.
        xcb_send_event(c, 0, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&request));
        // Sends the request now instead of waiting for Qt's next flush.
        xcb_flush(c);
        // Only the first matching window is minimised.
        return true;
    }
    return false;
}

bool canMinimize() { return X11Session::connection() != nullptr; }
#else
bool minimizeShownWindowOf(qint64) { return false; }
bool canMinimize() { return false; }
#endif

}  // namespace

void WindowMinimizer::minimizeWhenShown(qint64 pid, int limitMs) {
    // A pid of zero or below means there is no process to watch.
    if (pid <= 0 || !canMinimize()) return;
    // Not leaked: the object is owned by qApp and frees itself in look().
    new WindowMinimizer(pid, limitMs);
}

WindowMinimizer::WindowMinimizer(qint64 pid, int limitMs)
    : QObject(qApp), pid_(pid), triesLeft_(limitMs / kLookEveryMs + 1), timer_(new QTimer(this)) {
    connect(timer_, &QTimer::timeout, this, &WindowMinimizer::look);
    // The first look comes after 100 ms, not at once.
    timer_->start(kLookEveryMs);
}

void WindowMinimizer::look() {
    // Short-circuit order: the count only drops on a look that found nothing.
    if (minimizeShownWindowOf(pid_) || --triesLeft_ <= 0) {
        timer_->stop();
        // deleteLater, because this runs inside the timer's own slot.
        deleteLater();
    }
}

}  // namespace lanchou::platform
