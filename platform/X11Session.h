#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

namespace lanchou::platform {

// The X11 connection Qt opened, and the lookups platform/'s X11 services
// share. Only platform/ includes this, and only where xcb is there.
class X11Session {
public:
    // Qt's connection when the program runs on X11; null otherwise.
    static xcb_connection_t* connection();
    // The atom of a name; XCB_ATOM_NONE when the server has no answer.
    static xcb_atom_t atom(xcb_connection_t* c, const char* name);
    // The 32-bit values of a window's property of the given type, or
    // nothing when it is missing or of another type.
    static std::vector<std::uint32_t> property(xcb_connection_t* c, xcb_window_t window,
                                               xcb_atom_t name, xcb_atom_t type);
};

}  // namespace lanchou::platform
