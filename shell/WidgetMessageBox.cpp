/*
 * Shows an AppMessageBox question as a QMessageBox. The program's button set and icon are turned
 * into Qt's, the shown standard buttons get Chinese captions, and the Qt button the box returns is
 * turned back into the program's Result by the two helpers.
 */
#include "shell/WidgetMessageBox.h"

#include <QMessageBox>
#include <QPushButton>
#include <utility>

namespace lanchou::shell {

namespace {

// Each of the four results maps to its Qt button; any other value gives NoButton.
QMessageBox::StandardButton toStandard(AppMessageBox::Result r) {
    switch (r) {
        case AppMessageBox::Ok:
            return QMessageBox::Ok;
        case AppMessageBox::Cancel:
            return QMessageBox::Cancel;
        case AppMessageBox::Yes:
            return QMessageBox::Yes;
        case AppMessageBox::No:
            return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

// Yes, No and Ok map back to themselves; any other value, Cancel included, becomes Cancel.
AppMessageBox::Result fromStandard(int b) {
    switch (b) {
        case QMessageBox::Yes:
            return AppMessageBox::Yes;
        case QMessageBox::No:
            return AppMessageBox::No;
        case QMessageBox::Ok:
            return AppMessageBox::Ok;
        default:
            return AppMessageBox::Cancel;
    }
}

}  // namespace

AppMessageBox::Result WidgetMessageBox::ask(QWidget* parent, const QString& text,
                                            const QString& title, Buttons buttons, Icon icon,
                                            Result defaultButton) {
    // Any Buttons value other than YesNo and YesNoCancel gives Ok alone.
    QMessageBox::StandardButtons set = QMessageBox::Ok;
    if (buttons == Buttons::YesNo) set = QMessageBox::Yes | QMessageBox::No;
    if (buttons == Buttons::YesNoCancel)
        set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    // Icons other than Information and Exclamation show no icon.
    QMessageBox::Icon qicon = QMessageBox::NoIcon;
    if (icon == Icon::Information) qicon = QMessageBox::Information;
    if (icon == Icon::Exclamation) qicon = QMessageBox::Warning;
    QMessageBox box(qicon, title, text, set, parent);
    // The program speaks Chinese; Qt's own button texts are English
    // unless a translation happens to be installed.
    const std::pair<QMessageBox::StandardButton, const char*> captions[] = {
        {QMessageBox::Ok, "确定"},
        {QMessageBox::Yes, "是(&Y)"},
        {QMessageBox::No, "否(&N)"},
        {QMessageBox::Cancel, "取消"}};
    // button() gives nullptr for buttons not in the set, so only shown buttons are renamed; with
    // YesNo, only Yes and No are.
    for (const auto& [which, caption] : captions)
        if (QAbstractButton* b = box.button(which)) b->setText(QString::fromUtf8(caption));
    box.setDefaultButton(toStandard(defaultButton));
    // exec() waits until the box is answered and returns the standard button that ended it.
    return fromStandard(box.exec());
}

}  // namespace lanchou::shell
