/*
 * Indexes factories and live windows by the integer value of WindowId in one process-wide
 * registry. load builds a window only when its slot is empty; show, close and endProgram act on
 * the window in that slot.
 */
#include "shell/WindowRegistry.h"

#include <QCoreApplication>

namespace lanchou::shell {

WindowRegistry& WindowRegistry::instance() {
    static WindowRegistry registry;
    return registry;
}

void WindowRegistry::setFactory(WindowId id, Factory factory) {
    factories_[static_cast<int>(id)] = std::move(factory);
}

QWidget* WindowRegistry::window(WindowId id) const { return windows_[static_cast<int>(id)]; }

QWidget* WindowRegistry::load(WindowId id) {
    const int i = static_cast<int>(id);
    // A live window is reused, so its factory runs again only after that window is gone.
    if (windows_[i]) return windows_[i];
    if (!factories_[i]) return nullptr;
    QWidget* w = factories_[i]();
    if (!w) return nullptr;
    // Closing now deletes the widget, and the QPointer slot turns null, so the next load builds a
    // new window.
    w->setAttribute(Qt::WA_DeleteOnClose);
    windows_[i] = w;
    return w;
}

QWidget* WindowRegistry::show(WindowId id) {
    QWidget* w = load(id);
    if (!w) return nullptr;
    // Only the minimized flag is cleared, so a maximized window comes back maximized.
    if (w->isMinimized()) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

void WindowRegistry::close(WindowId id) {
    if (QWidget* w = window(id)) w->close();
}

void WindowRegistry::endProgram() {
    // Deleting a widget does not send it a close event, so no closing
    // handler (the converter's question) runs.
    for (auto& w : windows_) {
        if (w) {
            w->hide();
            // The QPointer turns null once the widget is deleted.
            delete w.data();
        }
    }
    QCoreApplication::quit();
}

}  // namespace lanchou::shell
