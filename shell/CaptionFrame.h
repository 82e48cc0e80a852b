#pragma once

#include <QGroupBox>

namespace lanchou::shell {

// A frame drawn as the layouts expect it: one etched line whose top runs
// through the middle of the caption, the caption on the frame's own
// background, and nothing else painted inside. The toolkit's own group box
// puts its line a whole text line down (through the controls placed just
// below the caption) and fills the inside with a shaded panel.
class CaptionFrame : public QGroupBox {
    Q_OBJECT

public:
    explicit CaptionFrame(const QString& title = QString(), QWidget* parent = nullptr);

    // Distance from the frame's top to its top line, in pixels.
    int lineTop() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace lanchou::shell
