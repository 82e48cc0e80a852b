#include "shell/WhenOnScreen.h"

#include <QEvent>
#include <QTimer>
#include <QWindow>

namespace lanchou::shell {

WhenOnScreen::WhenOnScreen(const QList<QWidget*>& windows, QObject* context, int limitMs,
                           std::function<void()> task)
    : QObject(context), task_(std::move(task)), limit_(new QTimer(this)) {
    for (QWidget* w : windows) {
        if (!w) continue;
        windows_.append(w);
        // The native window may not exist yet; watch the widget for it, and
        // the native window for being exposed.
        w->installEventFilter(this);
        if (QWindow* handle = w->windowHandle()) handle->installEventFilter(this);
    }
    limit_->setSingleShot(true);
    connect(limit_, &QTimer::timeout, this, &WhenOnScreen::finish);
    limit_->start(limitMs);
}

void WhenOnScreen::run(const QList<QWidget*>& windows, QObject* context, int limitMs,
                       std::function<void()> task) {
    auto* watcher = new WhenOnScreen(windows, context, limitMs, std::move(task));
    // Checked on the next turn too: the windows may be on screen already.
    QTimer::singleShot(0, watcher, [watcher] {
        if (watcher->allOnScreen()) watcher->finish();
    });
}

bool WhenOnScreen::allOnScreen() const {
    for (const QPointer<QWidget>& w : windows_) {
        if (!w || !w->isVisible()) continue;  // gone or hidden: nothing to wait for
        if (!w->windowHandle() || !w->windowHandle()->isExposed()) return false;
    }
    return true;
}

bool WhenOnScreen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::WinIdChange || event->type() == QEvent::Show) {
        if (auto* w = qobject_cast<QWidget*>(watched); w && w->windowHandle())
            w->windowHandle()->installEventFilter(this);
    } else if (event->type() == QEvent::Expose && !done_) {
        // The window paints right after this event; run the task after that.
        QTimer::singleShot(0, this, [this] {
            if (allOnScreen()) finish();
        });
    }
    return false;
}

void WhenOnScreen::finish() {
    if (done_) return;
    done_ = true;
    limit_->stop();
    for (const QPointer<QWidget>& w : windows_) {
        if (!w) continue;
        w->removeEventFilter(this);
        if (w->windowHandle()) w->windowHandle()->removeEventFilter(this);
    }
    auto task = std::move(task_);
    deleteLater();
    if (task) task();
}

}  // namespace lanchou::shell
