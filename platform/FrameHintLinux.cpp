#include "platform/FrameHint.h"

#if defined(LANCHOU_HAVE_XCB)
#include <cstdint>
#include <vector>

#include "platform/X11Session.h"
#endif

namespace lanchou::platform {

#if defined(LANCHOU_HAVE_XCB)
namespace {

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
constexpr std::uint32_t kDecorationsFlag = 1u << 1;
constexpr std::size_t kDecorations = 2;

}  // namespace

// The very hint Qt gives its frameless windows: decorations given, and none;
// functions not given (all of them). Set each time the native window is
// made, after Qt has taken its own off a splash; Qt leaves it when mapping.
void FrameHint::removeFrame(WId window) {
    xcb_connection_t* c = X11Session::connection();
    if (!c || !window) return;
    const xcb_atom_t hints = X11Session::atom(c, "_MOTIF_WM_HINTS");
    if (hints == XCB_ATOM_NONE) return;
    const std::uint32_t values[] = {kDecorationsFlag, 1, 0, 0, 0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window), hints, hints,
                        32, 5, values);
    xcb_flush(c);
}

bool FrameHint::isFrameless(WId window) {
    xcb_connection_t* c = X11Session::connection();
    if (!c || !window) return false;
    const xcb_atom_t hints = X11Session::atom(c, "_MOTIF_WM_HINTS");
    const std::vector<std::uint32_t> values =
        X11Session::property(c, static_cast<xcb_window_t>(window), hints, hints);
    return values.size() > kDecorations && (values[0] & kDecorationsFlag) &&
           values[kDecorations] == 0;
}
#else
void FrameHint::removeFrame(WId) {}
bool FrameHint::isFrameless(WId) { return false; }
#endif

}  // namespace lanchou::platform
