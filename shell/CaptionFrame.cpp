#include "shell/CaptionFrame.h"

#include <QFontMetrics>
#include <QPainter>

namespace lanchou::shell {

namespace {
// Where the caption starts, and the room kept clear on either side of it.
constexpr int kCaptionLeft = 6;
constexpr int kCaptionPad = 2;
}  // namespace

CaptionFrame::CaptionFrame(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

int CaptionFrame::lineTop() const { return QFontMetrics(font()).height() / 2; }

void CaptionFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (autoFillBackground()) painter.fillRect(rect(), palette().color(backgroundRole()));

    // Etched: a grey line with a white one just inside it.
    const int top = lineTop();
    const QRect outer(0, top, width() - 2, height() - top - 2);
    painter.setPen(QColor(0xA0, 0xA0, 0xA0));
    painter.drawRect(outer);
    painter.setPen(Qt::white);
    painter.drawRect(outer.translated(1, 1));

    if (title().isEmpty()) return;
    const QFontMetrics metrics(font());
    const QRect caption(kCaptionLeft, 0, metrics.horizontalAdvance(title()) + 2 * kCaptionPad,
                        metrics.height());
    painter.fillRect(caption, palette().color(backgroundRole()));
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(caption, Qt::AlignCenter | Qt::TextShowMnemonic, title());
}

}  // namespace lanchou::shell
