#pragma once

#include <QLineEdit>

namespace lanchou::converter {

// An amount box of the converter. It reports typed characters to its window,
// which decides whether they go in, and reports clicks.
class AmountBox : public QLineEdit {
    Q_OBJECT

public:
    explicit AmountBox(QWidget* parent = nullptr);

    // The character code a key press types, or -1 when it types nothing
    // (arrows, Delete, Home, function keys, a lone Shift...).
    static int typedCharacter(const QKeyEvent* event);

    // Set by the KeyPress handler to discard the character being typed.
    void discardKey() { discard_ = true; }

signals:
    // A character is about to be typed; a handler may call discardKey().
    void keyPressed(int code);
    // A click with the left mouse button, after the box has handled it.
    void clicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    bool discard_ = false;
};

}  // namespace lanchou::converter
