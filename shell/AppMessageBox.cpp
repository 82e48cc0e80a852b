/*
 * Fills in the default title and button, then hands the box to whichever instance is in place.
 */
#include "shell/AppMessageBox.h"

#include "platform/Replaceable.h"
#include "shell/AppInfo.h"
#include "shell/WidgetMessageBox.h"

namespace lanchou::shell {

AppMessageBox::Result AppMessageBox::show(QWidget* parent, const QString& text,
                                          const QString& title, Buttons buttons, Icon icon,
                                          Result defaultButton) {
    // Result(0) means no button was named: Ok for an Ok box, otherwise Yes.
    if (defaultButton == Result(0)) defaultButton = buttons == Buttons::Ok ? Ok : Yes;
    const QString shownTitle = title.isEmpty() ? QString::fromUtf8(shell::kAppTitle) : title;
    return instance().ask(parent, text, shownTitle, buttons, icon, defaultButton);
}

AppMessageBox& AppMessageBox::instance() {
    // Built on first use and kept for the whole run.
    static WidgetMessageBox widget;
    return platform::Replaceable<AppMessageBox>::orReal(widget);
}

void AppMessageBox::setInstance(AppMessageBox* box) {
    platform::Replaceable<AppMessageBox>::replace(box);
}

}  // namespace lanchou::shell
