#include "shell/NoTaskbarEntry.h"

#include <QEvent>
#include <QWidget>

#include "platform/TaskbarHint.h"

namespace lanchou::shell {

void NoTaskbarEntry::apply(QWidget* window) {
    window->installEventFilter(new NoTaskbarEntry(window));
    if (window->internalWinId()) platform::TaskbarHint::skipTaskbar(window->internalWinId());
}

bool NoTaskbarEntry::isApplied(QWidget* window) {
    return window->internalWinId() && platform::TaskbarHint::skipsTaskbar(window->internalWinId());
}

bool NoTaskbarEntry::eventFilter(QObject* watched, QEvent* event) {
    // Sent when a native window is made, before it is shown; Qt makes a new
    // one when a web view turns the window into an OpenGL one.
    if (event->type() == QEvent::WinIdChange) {
        const WId id = static_cast<QWidget*>(watched)->internalWinId();
        if (id) platform::TaskbarHint::skipTaskbar(id);
    }
    return false;
}

}  // namespace lanchou::shell
