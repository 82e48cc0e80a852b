#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class QTimer;

namespace lanchou::shell {

// Runs a task once the given windows have been put on the screen (and so
// painted), or when a time limit is reached, whichever comes first. Lets slow
// work wait until a window the user is waiting for is visible.
class WhenOnScreen : public QObject {
    Q_OBJECT

public:
    // The task runs on a later turn of the event loop, never inside this
    // call, and not at all once `context` is gone.
    static void run(const QList<QWidget*>& windows, QObject* context, int limitMs,
                    std::function<void()> task);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WhenOnScreen(const QList<QWidget*>& windows, QObject* context, int limitMs,
                 std::function<void()> task);
    bool allOnScreen() const;
    void finish();

    QList<QPointer<QWidget>> windows_;
    std::function<void()> task_;
    QTimer* limit_;
    bool done_ = false;
};

}  // namespace lanchou::shell
