#pragma once

#include <QObject>

class QWidget;

namespace lanchou::shell {

// Keeps a frameless window frameless under window managers that go by the
// Motif hints alone. Qt gives those hints to its frameless windows but not
// to a splash screen, so on X11 they are put on the splash's native window
// each time it is made, before it is mapped. Other platforms: nothing.
class NoFrame : public QObject {
    Q_OBJECT

public:
    static void apply(QWidget* window);

    // Whether the hint is on the window's native window (X11 only).
    static bool isApplied(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

}  // namespace lanchou::shell
