#include "shell/NoFrame.h"

#include <QEvent>
#include <QWidget>

#include "platform/FrameHint.h"

namespace lanchou::shell {

void NoFrame::apply(QWidget* window) {
    window->installEventFilter(new NoFrame(window));
    if (window->internalWinId()) platform::FrameHint::removeFrame(window->internalWinId());
}

bool NoFrame::isApplied(QWidget* window) {
    return window->internalWinId() && platform::FrameHint::isFrameless(window->internalWinId());
}

bool NoFrame::eventFilter(QObject* watched, QEvent* event) {
    // Sent once Qt has made the native window and set its own hints on it.
    if (event->type() == QEvent::WinIdChange) {
        const WId id = static_cast<QWidget*>(watched)->internalWinId();
        if (id) platform::FrameHint::removeFrame(id);
    }
    return false;
}

}  // namespace lanchou::shell
