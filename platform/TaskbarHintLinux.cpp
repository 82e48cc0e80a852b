/*
 * Sets and reads the X11 skip-taskbar hint through XCB when the program is built with XCB;
 * otherwise both calls do nothing. skipTaskbar reads the window's _NET_WM_STATE list, merges in
 * the skip atoms and writes the list back, while skipsTaskbar only looks for one atom in it.
 */
#include "platform/TaskbarHint.h"

#if defined(LANCHOU_HAVE_XCB)
#include <algorithm>
#include <vector>

#include "platform/X11Session.h"
#endif

namespace lanchou::platform {

#if defined(LANCHOU_HAVE_XCB)
// Qt merges its own states into what is already there when it maps the
// window, so adding ours to an unmapped window is enough.
void TaskbarHint::skipTaskbar(WId window) {
    xcb_connection_t* c = X11Session::connection();
    // With no X11 connection or no native window there is nothing to change.
    if (!c || !window) return;
    const auto id = static_cast<xcb_window_t>(window);
    const xcb_atom_t state = X11Session::atom(c, "_NET_WM_STATE");
    // These are the states already set, so replacing the property below keeps them.
    std::vector<std::uint32_t> atoms = X11Session::property(c, id, state, XCB_ATOM_ATOM);
    for (const char* name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
        const xcb_atom_t a = X11Session::atom(c, name);
        // An atom the server does not know is left out, and one already present is not added
        // twice.
        if (a != XCB_ATOM_NONE && std::find(atoms.begin(), atoms.end(), a) == atoms.end())
            atoms.push_back(a);
    }
    // Format 32 makes each atom one 32-bit item, so the count is the number of atoms.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(atoms.size()), atoms.data());
    // Sends the request now instead of waiting for a later flush.
    xcb_flush(c);
}

bool TaskbarHint::skipsTaskbar(WId window) {
    xcb_connection_t* c = X11Session::connection();
    if (!c || !window) return false;
    const std::vector<std::uint32_t> atoms = X11Session::property(
        c, static_cast<xcb_window_t>(window), X11Session::atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM);
    const xcb_atom_t skip = X11Session::atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    // An atom the server does not know counts as not skipping.
    return skip != XCB_ATOM_NONE && std::find(atoms.begin(), atoms.end(), skip) != atoms.end();
}
#else
// Without XCB there is nothing to ask.
void TaskbarHint::skipTaskbar(WId) {}
bool TaskbarHint::skipsTaskbar(WId) { return false; }
#endif

}  // namespace lanchou::platform
