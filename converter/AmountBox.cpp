#include "converter/AmountBox.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace lanchou::converter {

AmountBox::AmountBox(QWidget* parent) : QLineEdit(parent) {}

int AmountBox::typedCharacter(const QKeyEvent* event) {
    // Keys that edit or move without typing a character never reach the
    // KeyPress handler; Qt gives some of them a control character as text.
    switch (event->key()) {
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Delete:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return -1;
        default:
            break;
    }
    const QString text = event->text();
    if (text.isEmpty()) return -1;
    return static_cast<int>(text.toUcs4().value(0));
}

void AmountBox::keyPressEvent(QKeyEvent* event) {
    const int code = typedCharacter(event);
    if (code < 0) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    discard_ = false;
    emit keyPressed(code);
    if (discard_) {
        discard_ = false;
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void AmountBox::inputMethodEvent(QInputMethodEvent* event) {
    // Text composed with an input method arrives here instead of as key
    // presses; each committed character goes through the same handler.
    const QString commit = event->commitString();
    if (commit.isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    for (const char32_t c : commit.toUcs4()) {
        discard_ = false;
        emit keyPressed(static_cast<int>(c));
        if (discard_) {
            discard_ = false;
            QInputMethodEvent dropped;  // ends the composition without text
            QLineEdit::inputMethodEvent(&dropped);
            return;
        }
    }
    QLineEdit::inputMethodEvent(event);
}

void AmountBox::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

}  // namespace lanchou::converter
