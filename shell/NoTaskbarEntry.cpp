#include "shell/NoTaskbarEntry.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#if defined(LANCHOU_HAVE_XCB)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace lanchou::shell {

namespace {

#if defined(LANCHOU_HAVE_XCB)
xcb_connection_t* x11Connection() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t internAtom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

QList<xcb_atom_t> netWmState(xcb_connection_t* c, xcb_window_t window, xcb_atom_t stateAtom) {
    QList<xcb_atom_t> atoms;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, stateAtom, XCB_ATOM_ATOM, 0, 1024), nullptr);
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i) atoms.append(data[i]);
    }
    std::free(reply);
    return atoms;
}
#endif

// Qt merges its own states into what is already there when it maps the
// window, so adding ours to an unmapped window is enough.
void mark(QWidget* window) {
#if defined(LANCHOU_HAVE_XCB)
    xcb_connection_t* c = x11Connection();
    if (!c || !window->internalWinId()) return;
    const auto id = static_cast<xcb_window_t>(window->internalWinId());
    const xcb_atom_t state = internAtom(c, "_NET_WM_STATE");
    QList<xcb_atom_t> atoms = netWmState(c, id, state);
    for (const char* name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
        const xcb_atom_t a = internAtom(c, name);
        if (a != XCB_ATOM_NONE && !atoms.contains(a)) atoms.append(a);
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(atoms.size()), atoms.constData());
    xcb_flush(c);
#else
    Q_UNUSED(window);
#endif
}

}  // namespace

void NoTaskbarEntry::apply(QWidget* window) {
    window->installEventFilter(new NoTaskbarEntry(window));
    if (window->internalWinId()) mark(window);
}

bool NoTaskbarEntry::isApplied(QWidget* window) {
#if defined(LANCHOU_HAVE_XCB)
    xcb_connection_t* c = x11Connection();
    if (!c || !window->internalWinId()) return false;
    const auto id = static_cast<xcb_window_t>(window->internalWinId());
    return netWmState(c, id, internAtom(c, "_NET_WM_STATE"))
        .contains(internAtom(c, "_NET_WM_STATE_SKIP_TASKBAR"));
#else
    Q_UNUSED(window);
    return false;
#endif
}

bool NoTaskbarEntry::eventFilter(QObject* watched, QEvent* event) {
    // Sent when a native window is made, before it is shown; Qt makes a new
    // one when a web view turns the window into an OpenGL one.
    if (event->type() == QEvent::WinIdChange) mark(static_cast<QWidget*>(watched));
    return false;
}

}  // namespace lanchou::shell
