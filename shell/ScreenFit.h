#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

class QScrollBar;
class QWindow;
class QWidget;

namespace lanchou::shell {

// Keeps a window wholly reachable on small and high-DPI screens. The window
// is centred on its screen and then moved into the screen's available area
// (clear of panels). When its designed size does not fit that area, the
// window is made only as large as the area and its controls scroll inside
// it: scroll bars, the mouse wheel, and the keyboard focus, which brings
// the control it moves to into view. It is fitted again when it moves to
// another screen or its screen's available area changes.
class ScreenFit : public QObject {
    Q_OBJECT

public:
    // Call once the window's controls are placed and its size is set,
    // before it is first shown.
    static ScreenFit* apply(QWidget* window);
    // The fitter of a window, or nullptr.
    static ScreenFit* of(const QWidget* window);

    // Where a window of this outer size goes: centred on the screen, then
    // moved (and, if it must be, cut down) into the available area.
    static QRect place(const QSize& outer, const QRect& screen, const QRect& available);

    QSize designSize() const { return design_; }
    bool scrolls() const;
    // How far the controls are scrolled, in pixels (0, 0 when unscrolled).
    QPoint offset() const { return offset_; }
    void scrollTo(const QPoint& offset);
    // Scrolls as little as needed to show `child` (a control of the window).
    void ensureVisible(const QWidget* child);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ScreenFit(QWidget* window);
    void fit();
    bool fitsAsItIs() const;
    void refitIfNeeded();
    void watchScreen();
    QSize viewport() const;
    void layOutBars();

    QWidget* window_;
    QSize design_;
    QList<QPair<QWidget*, QPoint>> controls_;  // direct children, designed places
    QScrollBar* vertical_ = nullptr;
    QScrollBar* horizontal_ = nullptr;
    QPoint offset_;
    QPointer<QWindow> watched_;
};

}  // namespace lanchou::shell
