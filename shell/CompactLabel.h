#pragma once

#include <QLabel>

namespace lanchou::shell {

// A label that wraps its plain text and sets the lines about one em apart,
// as the Song face the layouts were made for does. The CJK faces found on
// Linux space lines some 1.45 em apart, which cuts long texts off in the
// fixed-size labels. Text, colours and the accessible name stay QLabel's.
class CompactLabel : public QLabel {
    Q_OBJECT

public:
    explicit CompactLabel(const QString& text, QWidget* parent = nullptr);

    // Distance between the tops of two lines, in pixels.
    qreal lineStep() const;
    // How many lines the text takes at the label's width.
    int lineCount() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    template <typename Visit>
    int layOut(Visit visit) const;
};

}  // namespace lanchou::shell
