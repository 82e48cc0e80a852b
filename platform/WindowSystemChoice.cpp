#include "platform/WindowSystemChoice.h"

#include <cstdlib>
#include <cstring>

namespace lanchou::platform {

namespace {

bool isSet(const char* value) { return value && *value; }

// Qt reads "-platform name" and "--platform name" anywhere on the command
// line; a trailing one without a name it ignores.
bool namesPlatform(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    return false;
}

}  // namespace

WindowSystemChoice::WindowSystemChoice(const Environment& environment, int argc, char** argv) {
    if (argc > 0 && !namesPlatform(argc, argv) && !isSet(environment("QT_QPA_PLATFORM"))) {
        const bool x11 = isSet(environment("DISPLAY"));
        const bool wayland = isSet(environment("WAYLAND_DISPLAY"));
        // Qt tries a list in order: an X display that cannot be reached (a
        // stale DISPLAY) then still leaves the Wayland one.
        if (x11 && wayland)
            platform_ = "xcb;wayland";
        else if (x11)
            platform_ = "xcb";
        else if (wayland)
            platform_ = "wayland";
    }

    pointers_.assign(argv, argv + argc);
    if (!platform_.empty()) {
        added_ = {"-platform", platform_};
        pointers_.insert(pointers_.begin() + 1, {added_[0].data(), added_[1].data()});
    }
    argc_ = static_cast<int>(pointers_.size());
    pointers_.push_back(nullptr);  // argv[argc], as the system gives it
}

WindowSystemChoice::WindowSystemChoice(int argc, char** argv)
    : WindowSystemChoice([](const char* name) { return std::getenv(name); }, argc, argv) {}

}  // namespace lanchou::platform
