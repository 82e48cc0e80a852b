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
constexpr std::size_t kDecorations = 2, kFields = 5;

}  // namespace

// Set each time the native window is made, after Qt has set (for a splash:
// taken away) its own hints; Qt does not touch them again when mapping.
void FrameHint::removeFrame(WId window) {
    xcb_connection_t* c = X11Session::connection();
    if (!c || !window) return;
    const xcb_atom_t hints = X11Session::atom(c, "_MOTIF_WM_HINTS");
    if (hints == XCB_ATOM_NONE) return;
    std::vector<std::uint32_t> values =
        X11Session::property(c, static_cast<xcb_window_t>(window), hints, hints);
    values.resize(kFields, 0);
    values[0] |= kDecorationsFlag;
    values[kDecorations] = 0;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window), hints, hints,
                        32, kFields, values.data());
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
