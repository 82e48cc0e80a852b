#pragma once

#include "shell/AppMessageBox.h"

namespace lanchou::shell {

// The message box on screen: a QMessageBox with Chinese button texts.
class WidgetMessageBox : public AppMessageBox {
public:
    Result ask(QWidget* parent, const QString& text, const QString& title, Buttons buttons,
               Icon icon, Result defaultButton) override;
};

}  // namespace lanchou::shell
