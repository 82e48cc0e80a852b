#include "shell/AppMessageBox.h"

#include <QMessageBox>
#include <QPushButton>
#include <utility>

#include "shell/AppInfo.h"

namespace lanchou::shell {

namespace {

struct TestHooks {
    QList<AppMessageBox::Result> queued;
    bool autoAnswer = false;
    QList<AppMessageBox::Record> history;
};

TestHooks& hooks() {
    static TestHooks h;
    return h;
}

AppMessageBox::Result firstButton(AppMessageBox::Buttons buttons) {
    return buttons == AppMessageBox::Buttons::Ok ? AppMessageBox::Ok : AppMessageBox::Yes;
}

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

AppMessageBox::Result AppMessageBox::show(QWidget* parent, const QString& text,
                                          const QString& title, Buttons buttons, Icon icon,
                                          Result defaultButton) {
    if (defaultButton == Result(0)) defaultButton = firstButton(buttons);
    const QString shownTitle = title.isEmpty() ? QString::fromUtf8(shell::kAppTitle) : title;

    TestHooks& h = hooks();
    Result answer;
    if (!h.queued.isEmpty()) {
        answer = h.queued.takeFirst();
    } else if (h.autoAnswer) {
        answer = defaultButton;
    } else {
        QMessageBox::StandardButtons set = QMessageBox::Ok;
        if (buttons == Buttons::YesNo) set = QMessageBox::Yes | QMessageBox::No;
        if (buttons == Buttons::YesNoCancel)
            set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        QMessageBox::Icon qicon = QMessageBox::NoIcon;
        if (icon == Icon::Information) qicon = QMessageBox::Information;
        if (icon == Icon::Exclamation) qicon = QMessageBox::Warning;
        QMessageBox box(qicon, shownTitle, text, set, parent);
        // The program speaks Chinese; Qt's own button texts are English
        // unless a translation happens to be installed.
        const std::pair<QMessageBox::StandardButton, const char*> captions[] = {
            {QMessageBox::Ok, "确定"},
            {QMessageBox::Yes, "是(&Y)"},
            {QMessageBox::No, "否(&N)"},
            {QMessageBox::Cancel, "取消"}};
        for (const auto& [which, caption] : captions)
            if (QAbstractButton* b = box.button(which)) b->setText(QString::fromUtf8(caption));
        box.setDefaultButton(toStandard(defaultButton));
        answer = fromStandard(box.exec());
    }
    h.history.append({text, shownTitle, buttons, icon, defaultButton, answer});
    return answer;
}

void AppMessageBox::setNextAnswer(Result answer) { hooks().queued.append(answer); }
void AppMessageBox::setAutoAnswer(bool on) { hooks().autoAnswer = on; }
const QList<AppMessageBox::Record>& AppMessageBox::history() { return hooks().history; }
void AppMessageBox::clearHistory() {
    hooks().history.clear();
    hooks().queued.clear();
}

}  // namespace lanchou::shell
