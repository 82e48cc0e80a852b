#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace lanchou::shell {

// The program's modal message box. Tests queue answers through
// setNextAnswer() so that no dialog ever blocks a run.
class AppMessageBox {
public:
    // The platform's result codes.
    enum Result { Ok = 1, Cancel = 2, Yes = 6, No = 7 };
    enum class Buttons { Ok, YesNo, YesNoCancel };
    enum class Icon { None, Information, Exclamation };

    struct Record {
        QString text;
        QString title;
        Buttons buttons;
        Icon icon;
        Result defaultButton;
        Result answer;
    };

    // An empty title shows the application title. The first button is the
    // default unless another is named.
    static Result show(QWidget* parent, const QString& text, const QString& title,
                       Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
                       Result defaultButton = Result(0));

    // Test hooks. A queued answer is returned without showing anything; with
    // the auto mode on, a box with nothing queued returns its default button.
    static void setNextAnswer(Result answer);
    static void setAutoAnswer(bool on);
    static const QList<Record>& history();
    static void clearHistory();
};

}  // namespace lanchou::shell
