/*
 * Wraps plain text with its own QTextLayout, placing each line a fixed step below the last. One
 * layOut routine serves both lineCount and paintEvent, so the counted lines are exactly the drawn
 * ones.
 */
#include "shell/CompactLabel.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace lanchou::shell {

CompactLabel::CompactLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

qreal CompactLabel::lineStep() const {
    const QFontMetricsF metrics(font());
    const qreal em = QFontInfo(font()).pixelSize();
    // The smaller of the font's spacing and ceil(1.08 em). For a 12 px em, ceil(12.96) = 13, which
    // beats a line spacing of, say, 17.4.
    return std::min(metrics.lineSpacing(), std::ceil(em * 1.08));
}

template <typename Visit>
int CompactLabel::layOut(Visit visit) const {
    QTextLayout layout(text(), font());
    QTextOption option(alignment());
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);

    const QFontMetricsF metrics(font());
    const qreal em = QFontInfo(font()).pixelSize();
    const qreal step = lineStep();
    // Ideographs stand about 0.88 em above the baseline; put the first
    // line's ink at the top, as the Song face would.
    const qreal firstTop = std::min(0.0, em * 0.9 - metrics.ascent());

    int lines = 0;
    layout.beginLayout();
    // WrapAtWordBoundaryOrAnywhere breaks a word longer than the width instead of letting it
    // overflow.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(contentsRect().width());
        line.setPosition(QPointF(0, firstTop + lines * step));
        ++lines;
    }
    layout.endLayout();
    visit(layout);
    return lines;
}

int CompactLabel::lineCount() const {
    return layOut([](const QTextLayout&) {});
}

void CompactLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.setClipRect(contentsRect());
    // Lines are drawn from the contents rect's corner and clipped to it, so lines below the
    // label's height are cut.
    layOut([&](const QTextLayout& layout) { layout.draw(&painter, contentsRect().topLeft()); });
}

}  // namespace lanchou::shell
