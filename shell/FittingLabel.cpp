#include "shell/FittingLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <cmath>

namespace lanchou::shell {

namespace {

// Smallest size tried; a text that still does not fit is drawn at it.
constexpr qreal kSmallestPoints = 4.0;
// Narrowest condensed drawing, in percent of the normal width.
constexpr int kNarrowestStretch = 60;

class FittingLabelAccessible : public QAccessibleWidget {
public:
    explicit FittingLabelAccessible(FittingLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        auto* label = static_cast<FittingLabel*>(widget());
        switch (t) {
            case QAccessible::Name:
                // Never the frame's caption: an empty result has an empty name.
                return label->accessibleName().isEmpty() ? label->text() : label->accessibleName();
            case QAccessible::Description:
                return label->accessibleDescription();
            default:
                return QAccessibleWidget::text(t);
        }
    }
};

QAccessibleInterface* accessibleFactory(const QString&, QObject* object) {
    if (auto* label = qobject_cast<FittingLabel*>(object)) return new FittingLabelAccessible(label);
    return nullptr;
}

}  // namespace

FittingLabel::FittingLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    static const bool factoryInstalled = (QAccessible::installFactory(accessibleFactory), true);
    Q_UNUSED(factoryInstalled);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

bool FittingLabel::fits(const QString& text, const QFont& font, int width, const QWidget* device) {
    if (text.isEmpty()) return true;
    const QFontMetricsF metrics(font, device);
    // The ink, not the advance: a glyph may reach past its advance.
    const QRectF ink = metrics.tightBoundingRect(text);
    const qreal inkRight = std::max(ink.right(), 0.0);
    // Pixel columns 0 .. width-1; the last one stays clear of ink.
    return std::ceil(inkRight) <= width - 1 && ink.left() >= -0.5;
}

void FittingLabel::setFit(Fit fit) {
    fit_ = fit;
    update();
}

QFont FittingLabel::drawnFont() const {
    QFont f = font();
    const int width = contentsRect().width();
    const QString shown = text();
    if (fits(shown, f, width, this)) return f;
    if (fit_ == Fit::CondenseFirst) {
        for (int stretch = 95; stretch >= kNarrowestStretch; stretch -= 5) {
            f.setStretch(stretch);
            if (fits(shown, f, width, this)) return f;
        }
    }
    const bool pixelSized = f.pixelSize() > 0;
    qreal size = pixelSized ? f.pixelSize() : f.pointSizeF();
    const qreal step = pixelSized ? 1.0 : 0.25;
    const qreal smallest = pixelSized ? 5.0 : kSmallestPoints;
    while (size - step >= smallest) {
        size -= step;
        if (pixelSized)
            f.setPixelSize(int(size));
        else
            f.setPointSizeF(size);
        if (fits(shown, f, width, this)) break;
    }
    return f;
}

bool FittingLabel::isShrunk() const { return !fits(text(), font(), contentsRect().width(), this); }

bool FittingLabel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        // The whole text, for as long as it is drawn smaller than the rest.
        const auto* help = static_cast<QHelpEvent*>(event);
        if (isShrunk())
            QToolTip::showText(help->globalPos(), text(), this, rect());
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(event);
}

void FittingLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(drawnFont());
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), int(alignment()), text());
}

}  // namespace lanchou::shell
