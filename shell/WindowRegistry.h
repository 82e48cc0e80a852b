#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

#include "shell/WindowId.h"

namespace lanchou::shell {

// Keeps each of the program's windows at most once. Constructing a window is
// its Load handler; closing it unloads it (the widget is deleted).
class WindowRegistry {
public:
    using Factory = std::function<QWidget*()>;

    static WindowRegistry& instance();

    void setFactory(WindowId id, Factory factory);

    // Loads the window when it is not loaded, then shows it and brings it to
    // the front. Returns the window (nullptr when no factory is known).
    QWidget* show(WindowId id);
    // Loads without showing; an already loaded window is returned as it is.
    QWidget* load(WindowId id);
    // The loaded window, or nullptr.
    QWidget* window(WindowId id) const;
    bool isLoaded(WindowId id) const { return window(id) != nullptr; }
    // Closes the window the ordinary way, so its closing handler runs.
    void close(WindowId id);
    // Ends the program at once: every window goes without its closing
    // handler, then the event loop is told to quit.
    void endProgram();

    template <typename W>
    W* windowAs(WindowId id) const {
        return qobject_cast<W*>(window(id));
    }

private:
    WindowRegistry() = default;
    std::array<Factory, kWindowCount> factories_;
    std::array<QPointer<QWidget>, kWindowCount> windows_;
};

}  // namespace lanchou::shell
