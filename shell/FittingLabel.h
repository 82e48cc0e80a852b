#pragma once

#include <QFont>
#include <QLabel>

namespace lanchou::shell {

// A fixed-size label that never cuts its text off. When the text's ink does
// not fit the width with a pixel to spare, it is drawn in a smaller size of
// the label's font, and the whole text shows as the tooltip. Assistive
// tools hear the text itself as the name, also when it is empty (not the
// caption of the frame around it), and the accessible description.
class FittingLabel : public QLabel {
    Q_OBJECT

public:
    // How a text that does not fit is made to: smaller, or first narrower
    // (the same height, letters drawn condensed) and only then smaller.
    enum class Fit { Shrink, CondenseFirst };

    explicit FittingLabel(const QString& text = QString(), QWidget* parent = nullptr);

    void setFit(Fit fit);

    // The font the current text is drawn in at the current size.
    QFont drawnFont() const;
    // True while the text is drawn smaller than the label's font.
    bool isShrunk() const;
    // Whether `text` in `font` leaves the last pixel column of `width` clear.
    static bool fits(const QString& text, const QFont& font, int width, const QWidget* device);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Fit fit_ = Fit::Shrink;
};

}  // namespace lanchou::shell
