/*
 * Runs AppMessageBox::show for real and answers it from a timer, since show blocks until a button
 * is pressed. The inspector retries every 20 ms until a QMessageBox is the active modal widget. It
 * records the captions, default button and title, then clicks a button so show returns.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "shell/AppInfo.h"
#include "shell/AppMessageBox.h"

using lanchou::shell::AppMessageBox;

// The real box, with no stand-in installed: its buttons must speak Chinese.
class tst_AppMessageBox : public QObject {
    Q_OBJECT

private slots:
    void buttonsAreChinese_data() {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("OK") << int(AppMessageBox::Buttons::Ok) << QStringList{"确定"};
        // The & in a caption marks the button's keyboard mnemonic.
        QTest::newRow("Yes, No") << int(AppMessageBox::Buttons::YesNo)
                                 << QStringList{"是(&Y)", "否(&N)"};
        QTest::newRow("Yes, No, Cancel")
            << int(AppMessageBox::Buttons::YesNoCancel) << QStringList{"是(&Y)", "否(&N)", "取消"};
    }
    void buttonsAreChinese() {
        QFETCH(int, buttons);
        QFETCH(QStringList, captions);

        QStringList seen;
        QString defaultCaption;
        QString title;
        // Reads the open box, then presses its last button so nothing blocks.
        std::function<void()> inspect = [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                QTimer::singleShot(20, inspect);
                return;
            }
            for (QAbstractButton* b : box->buttons()) seen << b->text();
            if (box->defaultButton()) defaultCaption = box->defaultButton()->text();
            title = box->windowTitle();
            // Clicking the last of buttons() closes the box whatever button set it has.
            box->buttons().last()->click();
        };
        QTimer::singleShot(0, inspect);
        AppMessageBox::show(nullptr, QStringLiteral("文字"), QString(),
                            AppMessageBox::Buttons(buttons), AppMessageBox::Icon::None);

        // Sorting makes the comparison ignore the order in which buttons() lists them.
        seen.sort();
        captions.sort();
        QCOMPARE(seen, captions);
        // The default is OK when there is one, otherwise Yes.
        QCOMPARE(defaultCaption, captions.contains("确定") ? QString("确定") : QString("是(&Y)"));
        // show was given an empty title, and the box must show kAppTitle instead.
        QCOMPARE(title, QString::fromUtf8(lanchou::shell::kAppTitle));
    }

    void answerIsTheButtonPressed() {
        // Retries the same way and presses No, so show must return AppMessageBox::No rather than
        // the default or last button.
        std::function<void()> pressNo = [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                QTimer::singleShot(20, pressNo);
                return;
            }
            box->button(QMessageBox::No)->click();
        };
        QTimer::singleShot(0, pressNo);
        const auto answer = AppMessageBox::show(nullptr, QStringLiteral("问"), QString(),
                                                AppMessageBox::Buttons::YesNoCancel);
        QCOMPARE(answer, AppMessageBox::No);
    }
};

QTEST_MAIN(tst_AppMessageBox)
#include "tst_appmessagebox.moc"
