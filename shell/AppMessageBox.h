#pragma once

#include <QString>

class QWidget;

namespace lanchou::shell {

// The program's modal message box. The windows call show(); tests install
// an answering stand-in with setInstance() so that no dialog blocks a run.
class AppMessageBox {
public:
    // The platform's result codes.
    enum Result { Ok = 1, Cancel = 2, Yes = 6, No = 7 };
    enum class Buttons { Ok, YesNo, YesNoCancel };
    enum class Icon { None, Information, Exclamation };

    virtual ~AppMessageBox() = default;

    // Shows one box and returns the button pressed. The title and the
    // default button are the ones shown, already filled in by show().
    virtual Result ask(QWidget* parent, const QString& text, const QString& title, Buttons buttons,
                       Icon icon, Result defaultButton) = 0;

    // An empty title shows the application title. The first button is the
    // default unless another is named.
    static Result show(QWidget* parent, const QString& text, const QString& title,
                       Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
                       Result defaultButton = Result(0));

    static AppMessageBox& instance();
    static void setInstance(AppMessageBox* box);  // nullptr: back to the real box
};

}  // namespace lanchou::shell
