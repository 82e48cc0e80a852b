/*
 * Gives Qt's own xcb connection only when the program runs on the xcb plug-in. It also makes
 * blocking round trips for atoms and 32-bit properties, freeing each reply with std::free as xcb
 * requires.
 */
#include "platform/X11Session.h"

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <cstdlib>
#include <cstring>

namespace lanchou::platform {

xcb_connection_t* X11Session::connection() {
    // The platform is checked first; qApp is also null before the application object exists.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t X11Session::atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return a;
}

std::vector<std::uint32_t> X11Session::property(xcb_connection_t* c, xcb_window_t window,
                                                xcb_atom_t name, xcb_atom_t type) {
    std::vector<std::uint32_t> values;
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, 4096), nullptr);
    // Replies of format 8 or 16, or of another type, give an empty list. The length is in bytes,
    // so 8 bytes become 2 values.
    if (reply && reply->format == 32 && reply->type == type) {
        const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

}  // namespace lanchou::platform
