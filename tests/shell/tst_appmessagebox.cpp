#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "shell/AppMessageBox.h"
#include "shell/FileDialog.h"

using lanchou::shell::AppMessageBox;

// The real box, not the test seam: its buttons must speak Chinese.
class tst_AppMessageBox : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        AppMessageBox::setAutoAnswer(true);
        lanchou::shell::FileDialog::setAutoCancel(true);
    }

    void buttonsAreChinese_data() {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("OK") << int(AppMessageBox::Buttons::Ok) << QStringList{"确定"};
        QTest::newRow("Yes, No") << int(AppMessageBox::Buttons::YesNo)
                                 << QStringList{"是(&Y)", "否(&N)"};
        QTest::newRow("Yes, No, Cancel")
            << int(AppMessageBox::Buttons::YesNoCancel) << QStringList{"是(&Y)", "否(&N)", "取消"};
    }
    void buttonsAreChinese() {
        QFETCH(int, buttons);
        QFETCH(QStringList, captions);
        AppMessageBox::setAutoAnswer(false);
        AppMessageBox::clearHistory();

        QStringList seen;
        QString defaultCaption;
        // Reads the open box, then presses its last button so nothing blocks.
        std::function<void()> inspect = [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                QTimer::singleShot(20, inspect);
                return;
            }
            for (QAbstractButton* b : box->buttons()) seen << b->text();
            if (box->defaultButton()) defaultCaption = box->defaultButton()->text();
            box->buttons().last()->click();
        };
        QTimer::singleShot(0, inspect);
        AppMessageBox::show(nullptr, QStringLiteral("文字"), QString(),
                            AppMessageBox::Buttons(buttons), AppMessageBox::Icon::None);
        AppMessageBox::setAutoAnswer(true);

        seen.sort();
        captions.sort();
        QCOMPARE(seen, captions);
        QCOMPARE(defaultCaption, captions.contains("确定") ? QString("确定") : QString("是(&Y)"));
    }

    void answerIsTheButtonPressed() {
        AppMessageBox::setAutoAnswer(false);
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
        AppMessageBox::setAutoAnswer(true);
        QCOMPARE(answer, AppMessageBox::No);
    }
};

QTEST_MAIN(tst_AppMessageBox)
#include "tst_appmessagebox.moc"
