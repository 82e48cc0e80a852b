/*
 * Keeps a window laid out at a fixed design size inside its screen's available area. When the
 * design does not fit, it shrinks the window and shows its own scroll bars, which move the
 * window's direct child controls by an offset from their recorded positions. apply attaches one
 * fitter per window through a dynamic property and refits on later calls. An event filter routes
 * wheel turns, re-lays the bars on resize, and after showing re-checks the fit and watches the
 * screen. Focus changes scroll the focused control into view.
 */
#include "shell/ScreenFit.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace lanchou::shell {

namespace {

// Holds the fitter pointer, so a second apply finds it instead of making another.
const char* const kProperty = "lanchouScreenFit";

QScreen* screenOf(const QWidget* window) {
    // Falls back to the primary screen while the window has no screen yet.
    if (QScreen* s = window->screen()) return s;
    return QGuiApplication::primaryScreen();
}

QMargins frameMargins(const QWidget* window) {
    // A window without a native handle yet also counts as having no frame.
    if (window->windowFlags() & Qt::FramelessWindowHint) return {};
    if (const QWindow* handle = window->windowHandle()) return handle->frameMargins();
    return {};
}

}  // namespace

QRect ScreenFit::place(const QSize& outer, const QRect& screen, const QRect& available) {
    // Centres on the whole screen, then clamps into the available area. For a 1920×1080 screen
    // with 1040 px available, an 800×1100 window becomes 800×1040; centred y = 20, which is
    // clamped to 1040 − 1040 = 0.
    const QSize size = outer.boundedTo(available.size());
    QPoint topLeft(screen.x() + (screen.width() - size.width()) / 2,
                   screen.y() + (screen.height() - size.height()) / 2);
    // The +1 is needed because QRect's right() and bottom() are inclusive.
    topLeft.setX(std::clamp(topLeft.x(), available.left(), available.right() + 1 - size.width()));
    topLeft.setY(std::clamp(topLeft.y(), available.top(), available.bottom() + 1 - size.height()));
    return {topLeft, size};
}

ScreenFit* ScreenFit::of(const QWidget* window) {
    return window ? window->property(kProperty).value<ScreenFit*>() : nullptr;
}

ScreenFit* ScreenFit::apply(QWidget* window) {
    if (ScreenFit* existing = of(window)) {
        existing->fit();
        return existing;
    }
    auto* fitter = new ScreenFit(window);
    window->setProperty(kProperty, QVariant::fromValue(fitter));
    fitter->fit();
    return fitter;
}

// The design size and control positions are recorded once here; children added later are not
// scrolled.
ScreenFit::ScreenFit(QWidget* window) : QObject(window), window_(window), design_(window->size()) {
    for (QObject* child : window->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow())
            controls_.append({w, w->pos()});

    // Created after the snapshot, so the bars themselves never move with the offset.
    vertical_ = new QScrollBar(Qt::Vertical, window);
    horizontal_ = new QScrollBar(Qt::Horizontal, window);
    for (QScrollBar* bar : {vertical_, horizontal_}) {
        bar->setObjectName(bar == vertical_ ? QStringLiteral("ScreenFitVertical")
                                            : QStringLiteral("ScreenFitHorizontal"));
        bar->setFocusPolicy(Qt::NoFocus);
        bar->hide();
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            scrollTo({horizontal_->value(), vertical_->value()});
        });
    }
    window->installEventFilter(this);

    QPointer<QWidget> guarded(window);
    // QPointer skips the check once the window is gone; only the window's own descendants trigger
    // scrolling.
    connect(qApp, &QApplication::focusChanged, this, [this, guarded](QWidget*, QWidget* now) {
        if (guarded && now && scrolls() && guarded->isAncestorOf(now)) ensureVisible(now);
    });
}

bool ScreenFit::scrolls() const { return vertical_->isVisible() || horizontal_->isVisible(); }

QSize ScreenFit::viewport() const {
    return {window_->width() - (vertical_->isVisible() ? vertical_->width() : 0),
            window_->height() - (horizontal_->isVisible() ? horizontal_->height() : 0)};
}

void ScreenFit::fit() {
    QScreen* screen = screenOf(window_);
    if (!screen) return;
    const QMargins margins = frameMargins(window_);
    const QSize room = screen->availableGeometry().size().shrunkBy(margins);

    // Scroll bars take room of their own, which may call for the other one.
    const int barWidth = window_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Each bar's thickness may force the other bar, so the checks repeat. With room 1000×700,
    // design 990×800 and 16 px bars: V is needed, then H (990 + 16 > 1000), and V and H both stay.
    bool needV = design_.height() > room.height();
    bool needH = design_.width() + (needV ? barWidth : 0) > room.width();
    needV = design_.height() + (needH ? barWidth : 0) > room.height();
    needH = design_.width() + (needV ? barWidth : 0) > room.width();

    QSize size = design_;
    if (needV) size.rwidth() += barWidth;
    if (needH) size.rheight() += barWidth;
    // The window never exceeds the room, even with the bars added.
    size = size.boundedTo(room);

    // A fixed-size window (minimum equals maximum) stays fixed, at the new size; otherwise it
    // stays resizable.
    const bool fixed = window_->minimumSize() == window_->maximumSize();
    if (fixed)
        window_->setFixedSize(size);
    else
        window_->resize(size);
    vertical_->setVisible(needV);
    horizontal_->setVisible(needH);
    // This comes after the visibility change, because the viewport depends on which bars show.
    layOutBars();

    // The frame margins are added back, so the frame, not just the client area, is placed.
    const QRect outer =
        place(size.grownBy(margins), screen->geometry(), screen->availableGeometry());
    window_->move(outer.topLeft());
}

bool ScreenFit::fitsAsItIs() const {
    QScreen* screen = screenOf(window_);
    if (!screen) return true;
    const QRect area = screen->availableGeometry();
    // Any part of the frame outside the available area calls for a refit.
    if (!area.contains(window_->frameGeometry())) return false;
    // Scrolling that the area no longer calls for is given up again.
    const QSize room = area.size().shrunkBy(frameMargins(window_));
    // False (refit) when scrolling is on but the design would now fit the room.
    return !scrolls() || design_.width() > room.width() || design_.height() > room.height();
}

void ScreenFit::refitIfNeeded() {
    if (!fitsAsItIs()) fit();
}

void ScreenFit::watchScreen() {
    QWindow* handle = window_->windowHandle();
    // Connects only once per native window; a new handle is connected again.
    if (!handle || watched_ == handle) return;
    watched_ = handle;
    // Moved to another screen, or the screen's panels or size changed.
    connect(handle, &QWindow::screenChanged, this, [this](QScreen* screen) {
        if (screen)
            connect(screen, &QScreen::availableGeometryChanged, this, &ScreenFit::refitIfNeeded,
                    Qt::UniqueConnection);
        refitIfNeeded();
    });
    if (QScreen* screen = handle->screen())
        connect(screen, &QScreen::availableGeometryChanged, this, &ScreenFit::refitIfNeeded,
                Qt::UniqueConnection);
}

void ScreenFit::layOutBars() {
    const int barWidth = window_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QSize view = viewport();
    vertical_->setGeometry(window_->width() - barWidth, 0, barWidth, view.height());
    horizontal_->setGeometry(0, window_->height() - barWidth, view.width(), barWidth);
    // The range is the overflow; for example, a design height of 800 in a 684 px view scrolls
    // 0..116.
    vertical_->setRange(0, std::max(0, design_.height() - view.height()));
    vertical_->setPageStep(view.height());
    vertical_->setSingleStep(20);
    horizontal_->setRange(0, std::max(0, design_.width() - view.width()));
    horizontal_->setPageStep(view.width());
    horizontal_->setSingleStep(20);
    vertical_->raise();
    horizontal_->raise();
    // Reapplies the current offset so it is clamped to the new ranges.
    scrollTo({horizontal_->value(), vertical_->value()});
}

void ScreenFit::scrollTo(const QPoint& wanted) {
    const QPoint offset(std::clamp(wanted.x(), 0, horizontal_->maximum()),
                        std::clamp(wanted.y(), 0, vertical_->maximum()));
    horizontal_->setValue(offset.x());
    vertical_->setValue(offset.y());
    // The bars are set first so they hold the clamped value even when the controls need no move.
    if (offset == offset_) return;
    offset_ = offset;
    for (const auto& [control, designed] : controls_) control->move(designed - offset_);
}

void ScreenFit::ensureVisible(const QWidget* child) {
    // The child's rectangle in window coordinates, shifted by the offset into design coordinates.
    const QRect area(child->mapTo(window_, QPoint(0, 0)), child->size());
    const QSize view = viewport();
    QPoint wanted = offset_;
    const QRect designed = area.translated(offset_);
    // Scrolls until the right edge is the last visible column. The left-edge check comes next, so
    // a child wider than the view shows its left part.
    if (designed.right() >= offset_.x() + view.width())
        wanted.setX(designed.right() + 1 - view.width());
    if (designed.left() < wanted.x()) wanted.setX(designed.left());
    if (designed.bottom() >= offset_.y() + view.height())
        wanted.setY(designed.bottom() + 1 - view.height());
    if (designed.top() < wanted.y()) wanted.setY(designed.top());
    scrollTo(wanted);
}

bool ScreenFit::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_) return false;
    switch (event->type()) {
        case QEvent::Wheel:
            // Wheel turns that no control used scroll the window.
            if (scrolls()) {
                auto* wheel = static_cast<QWheelEvent*>(event);
                // Goes sideways when only the horizontal bar shows, or the turn is mostly
                // horizontal.
                const bool sideways = !vertical_->isVisible() ||
                                      qAbs(wheel->angleDelta().x()) > qAbs(wheel->angleDelta().y());
                QCoreApplication::sendEvent(sideways ? horizontal_ : vertical_, event);
                // Consumed, so the wheel turn goes no further up.
                return true;
            }
            break;
        case QEvent::Resize:
            if (scrolls()) layOutBars();
            break;
        case QEvent::Show:
            // The window manager adds its frame only once the window is
            // shown; a frame that sticks out of the area is fitted again.
            QTimer::singleShot(0, this, [this] { refitIfNeeded(); });
            watchScreen();
            break;
        default:
            break;
    }
    return false;
}

}  // namespace lanchou::shell
