#pragma once

#include <functional>
#include <string>
#include <vector>

namespace lanchou::platform {

// Which of Qt's window-system plug-ins the program starts on, decided before
// the application object exists. On a Wayland desktop with Xwayland beside
// it, X11 keeps the windows where the program puts them (centred, stacked,
// out of the task bar); a Wayland compositor places them as it likes. So an
// X display, when there is one, is preferred; without one the program runs
// as a Wayland client. A plug-in the user named (QT_QPA_PLATFORM or
// -platform) always wins.
class WindowSystemChoice {
public:
    // Reads one environment variable; null when it is not set.
    using Environment = std::function<const char*(const char*)>;

    WindowSystemChoice(const Environment& environment, int argc, char** argv);
    // From the process's own environment.
    WindowSystemChoice(int argc, char** argv);
    WindowSystemChoice(const WindowSystemChoice&) = delete;
    WindowSystemChoice& operator=(const WindowSystemChoice&) = delete;

    // The plug-in asked for ("xcb", "wayland", or "xcb;wayland": the first
    // that starts); empty when the user chose one, when there is
    // no display of either kind (Qt then decides, and says what is missing)
    // or when there is not even a program name to put the choice after.
    const std::string& platform() const { return platform_; }

    // The arguments for the application object: the given ones, with
    // "-platform <choice>" after the program name when a choice was made.
    // They live as long as this object; Qt may take some of them out.
    int& argc() { return argc_; }
    char** argv() { return pointers_.data(); }

private:
    std::string platform_;
    std::vector<std::string> added_;
    std::vector<char*> pointers_;
    int argc_ = 0;
};

}  // namespace lanchou::platform
