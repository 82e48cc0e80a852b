/*
 * Drives the hueilv converter window through the real widget stack and checks its form layout,
 * conversions, key filtering, hover link, closing question and single-instance notice. Each test
 * opens the window through WindowRegistry in init() and closes both it and the fujia window in
 * cleanup(). Message boxes are scripted: box_ supplies the next answer and records each box shown,
 * so tests read its history instead of seeing a dialog. launcher_ is installed as the
 * ProgramLauncher and records every URL opened and how it was to be shown. ExchangeConverter's
 * program state outlives the window, so init() resets it before each test.
 */
#include <QAccessible>
#include <QButtonGroup>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "RecordingLauncher.h"
#include "ScriptedFileDialog.h"
#include "ScriptedMessageBox.h"
#include "app/AllWindows.h"
#include "converter/ExchangeConverter.h"
#include "converter/hueilv.h"
#include "platform/InstanceGuard.h"
#include "platform/LockFileInstanceGuard.h"
#include "shell/AppInfo.h"
#include "shell/AppMessageBox.h"
#include "shell/CaptionFrame.h"
#include "shell/Shell.h"
#include "shell/Twips.h"
#include "shell/WindowRegistry.h"
#include "startup/fujia.h"

using lanchou::converter::hueilv;
using lanchou::shell::AppMessageBox;
using lanchou::shell::WindowId;
using lanchou::shell::WindowRegistry;

namespace {

// Text of the information box shown whenever a key or input-method text is rejected; keyFilter and
// inputMethodTextIsFiltered compare against it.
const QString kHint = QStringLiteral("无需按其他按钮\r\n直接输入小键盘数字即可显示结果");
// Text of the Yes/No question asked when the converter window closes; closingQuestion checks its
// answers.
const QString kCloseQuestion =
    QStringLiteral("访问软件作者主页 \r\n\r\n是否访问本软件作者主页选择后退出程序");

// Runs pending deleteLater calls now, so a closed window is really destroyed before a test checks
// a QPointer or WindowRegistry::isLoaded.
void processDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Reads the colour a widget's palette assigns to the role, not painted pixels, so hover changes
// are seen once the palette is updated.
QColor textColour(const QWidget* w, QPalette::ColorRole role = QPalette::WindowText) {
    return w->palette().color(role);
}

}  // namespace

// Holds the message-box script, the recording launcher and the current converter window shared by
// all test slots.
class tst_hueilv : public QObject {
    Q_OBJECT

    ScriptedMessageBox box_;
    ScriptedFileDialog dialog_;

    // Installed as the global ProgramLauncher for the whole run; tests read its opened and
    // openShows lists.
    RecordingLauncher launcher_;
    // Window under test; open() sets it and closeAll() clears it, so it is null between a close
    // and the next open().
    hueilv* w_ = nullptr;

    // Looks a control up by object name anywhere under w_; qFatal ends the whole run on a missing
    // name, since every caller dereferences the result at once.
    template <typename T>
    T* child(const char* name) {
        T* c = w_->findChild<T*>(QString::fromLatin1(name));
        if (!c) qFatal("no control %s", name);
        return c;
    }
    // Option1_0 to Option1_7 are the currency buttons and Option1_8 / Option1_9 the yuan-side and
    // foreign-side direction buttons, in the order of the captions checked in
    // freshWindowMatchesTheForm.
    QRadioButton* option(int i) {
        return child<QRadioButton>(QStringLiteral("Option1_%1").arg(i).toLatin1().constData());
    }
    QLineEdit* text1() { return child<QLineEdit>("Text1"); }
    QLineEdit* text2() { return child<QLineEdit>("Text2"); }
    // The rate line, empty until a currency conversion has run.
    QLabel* label2() { return child<QLabel>("Label2"); }
    QLabel* label4() { return child<QLabel>("Label4"); }

    // show() hands back the window already loaded if there is one (see oneConverterAtATime);
    // qobject_cast gives null for any other type, so QVERIFY(open()) catches both failures.
    hueilv* open() {
        w_ = qobject_cast<hueilv*>(WindowRegistry::instance().show(WindowId::hueilv));
        return w_;
    }
    // A real mouse click, so an already selected button goes through Qt's own
    // click handling.
    void click(int i) { QTest::mouseClick(option(i), Qt::LeftButton); }
    // An answer is queued before each close because closing the converter asks kCloseQuestion;
    // without one the scripted box would have nothing to return.
    void closeAll() {
        for (WindowId id : {WindowId::hueilv, WindowId::fujia}) {
            box_.setNextAnswer(AppMessageBox::Yes);
            WindowRegistry::instance().close(id);
        }
        // Deletes are flushed before the history is cleared, so the next test starts with no
        // window alive and an empty record.
        processDeletes();
        box_.clearHistory();
        w_ = nullptr;
    }

private slots:
    // The shell must be set up and the windows registered before any show(); the launcher stays
    // installed for every test.
    void initTestCase() {
        lanchou::shell::Shell::setUp();
        lanchou::app::registerAllWindows();
        lanchou::platform::ProgramLauncher::setInstance(&launcher_);
    }
    // Clears the global pointer so it never refers to launcher_ once the fixture is gone.
    void cleanupTestCase() { lanchou::platform::ProgramLauncher::setInstance(nullptr); }

    // The reset is needed because converted amounts survive closing the window; without it one
    // test's amounts would appear in the next.
    void init() {
        lanchou::converter::ExchangeConverter::program().reset();
        box_.clearHistory();
        launcher_.clear();
        QVERIFY(open());
    }
    // noticeWhenAnotherCopyRuns installs a guard on its own stack; clearing here keeps the global
    // from pointing at it if that test stops early.
    void cleanup() {
        closeAll();
        lanchou::platform::InstanceGuard::setInstance(nullptr);
    }

    // A fresh window has a fixed size (minimum equals maximum), shows 100 selected in a disabled
    // Text1, an empty disabled Text2 and no option checked.
    void freshWindowMatchesTheForm() {
        QCOMPARE(w_->windowTitle(), QStringLiteral("岚筹V2.23 v2.23.0"));
        QCOMPARE(w_->size(), lanchou::shell::twipsSize(5820, 1965));
        QCOMPARE(w_->minimumSize(), w_->maximumSize());
        QVERIFY(!(w_->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(w_->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(box_.history().isEmpty());

        QCOMPARE(text1()->text(), QStringLiteral("100"));
        QCOMPARE(text1()->selectedText(), QStringLiteral("100"));
        QVERIFY(!text1()->isEnabled());
        QCOMPARE(text2()->text(), QString());
        QVERIFY(!text2()->isEnabled());
        QCOMPARE(label2()->text(), QString());
        QCOMPARE(text1()->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);

        // Caption order matches option indices 0 to 9, so index 8 is the yuan side and 9 the
        // foreign side.
        const char* captions[] = {"美元", "欧元", "日圆",     "英镑",     "港元",
                                  "澳元", "新元", "瑞士法郎", "人民币：", "外  币："};
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(option(i)->text(), QString::fromUtf8(captions[i]));
            QVERIFY2(!option(i)->isChecked(), qPrintable(option(i)->objectName()));
            QCOMPARE(option(i)->size(), lanchou::shell::twipsSize(1095, 255));
        }

        auto* frame1 = child<QGroupBox>("Frame1");
        auto* frame2 = child<QGroupBox>("Frame2");
        // Geometries are in twips relative to the parent; Frame2 sits inside Frame1, so its rect
        // is relative to Frame1.
        QCOMPARE(frame1->geometry(), lanchou::shell::twipsRect(60, 0, 5715, 1920));
        QCOMPARE(frame2->geometry(), lanchou::shell::twipsRect(2400, 240, 3255, 1335));
        QCOMPARE(frame2->title(), QStringLiteral("选择兑换币种"));
        QCOMPARE(frame2->parentWidget(), frame1);
        QCOMPARE(option(3)->pos(), lanchou::shell::twipsPoint(1300, 600));
        QCOMPARE(option(6)->pos(), lanchou::shell::twipsPoint(120, 1320));
        QCOMPARE(option(8)->parentWidget(), frame2);
        QCOMPARE(option(9)->pos(), lanchou::shell::twipsPoint(120, 990));
        QCOMPARE(text2()->geometry(), lanchou::shell::twipsRect(1080, 960, 2055, 270));

        QCOMPARE(child<QLabel>("Label5")->text(),
                 QStringLiteral("对照中国银行 2009年12月1日 汇率编写"));
        QCOMPARE(textColour(child<QLabel>("Label5")), QColor(192, 192, 192));
        QCOMPARE(child<QLabel>("Label1")->text(), QStringLiteral("汇  率："));
        QCOMPARE(textColour(label2()), QColor(192, 0, 0));
        QCOMPARE(textColour(frame2), QColor(128, 128, 128));
        // Controls with no colour of their own follow the application palette.
        const QColor ordinary = QApplication::palette().color(QPalette::WindowText);
        QCOMPARE(textColour(option(8)), ordinary);
        QCOMPARE(textColour(child<QLabel>("Label1")), ordinary);
    }

    // Options 0 to 7 exclude each other, as do 8 and 9, but a click in one group never unchecks
    // the other.
    void twoIndependentGroups() {
        click(0);
        QVERIFY(option(0)->isChecked());
        // Nothing else changes before a direction is chosen.
        QCOMPARE(text1()->text(), QStringLiteral("100"));
        QCOMPARE(text2()->text(), QString());
        QVERIFY(!text1()->isEnabled() && !text2()->isEnabled());
        click(8);
        QVERIFY(option(0)->isChecked() && option(8)->isChecked());
        click(5);
        QVERIFY(option(5)->isChecked() && !option(0)->isChecked() && option(8)->isChecked());
        click(9);
        QVERIFY(option(5)->isChecked() && option(9)->isChecked() && !option(8)->isChecked());
    }

    // Each row clicks options in order; e.g. 8 then 0 converts 100 yuan at 0.14648 to 14.648, and
    // 100 × 12.720 gives 1272 for yen, whose rate line keeps three decimals.
    void conversions_data() {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QString>("text1");
        QTest::addColumn<QString>("text2");
        QTest::addColumn<QString>("rateLine");
        QTest::addColumn<QString>("focus");
        QTest::newRow("yuan to dollars") << QList<int>{8, 0} << "100"
                                         << "14.648"
                                         << "1RMB = 0.14648 美元"
                                         << "Text1";
        // The rate line names the currency its own way, which need not equal the button caption.
        QTest::newRow("yuan to Hong Kong dollars") << QList<int>{8, 4} << "100"
                                                   << "113.513"
                                                   << "1RMB = 1.13513 港币"
                                                   << "Text1";
        QTest::newRow("yuan to yen") << QList<int>{8, 2} << "100"
                                     << "1272"
                                     << "1RMB = 12.720 日圆"
                                     << "Text1";
        // Choosing the foreign side before any conversion leaves both boxes empty and puts the
        // focus in Text2.
        QTest::newRow("foreign side first") << QList<int>{9} << ""
                                            << ""
                                            << ""
                                            << "Text2";
        // Switching to the foreign side keeps the amounts and rate line and only moves the focus
        // and the editable box.
        QTest::newRow("foreign side keeps the converted amount") << QList<int>{8, 0, 9} << "100"
                                                                 << "14.648"
                                                                 << "1RMB = 0.14648 美元"
                                                                 << "Text2";
        // Clicking dollars again with the foreign side chosen converts 14.648 back, giving 100
        // yuan.
        QTest::newRow("and converts it back") << QList<int>{8, 0, 9, 0} << "100"
                                              << "14.648"
                                              << "1RMB = 0.14648 美元"
                                              << "Text2";
        // A second click on the yuan side neither clears nor recomputes the rate line.
        QTest::newRow("direction click leaves the rate line") << QList<int>{8, 2, 8} << "100"
                                                              << "1272"
                                                              << "1RMB = 12.720 日圆"
                                                              << "Text1";
    }
    // The direction decides which box is editable: the focused one is enabled and the other
    // locked.
    void conversions() {
        QFETCH(QList<int>, clicks);
        for (int i : clicks) click(i);
        QTEST(text1()->text(), "text1");
        QTEST(text2()->text(), "text2");
        QTEST(label2()->text(), "rateLine");
        QTEST(w_->focusWidget()->objectName(), "focus");
        QLineEdit* focused = w_->focusWidget() == text1() ? text1() : text2();
        QLineEdit* locked = focused == text1() ? text2() : text1();
        QVERIFY(focused->isEnabled());
        QVERIFY(!locked->isEnabled());
    }

    // Typing leaves Text2 at 14.648; only the click on the already checked dollar button converts,
    // 200 × 0.14648 = 29.296.
    void clickOnSelectedCurrencyConvertsTheNewAmount() {
        click(8);
        click(0);
        text1()->selectAll();
        QTest::keyClicks(text1(), QStringLiteral("200"));
        QCOMPARE(text1()->text(), QStringLiteral("200"));
        QCOMPARE(text2()->text(), QStringLiteral("14.648"));  // typing alone converts nothing
        click(0);
        QCOMPARE(text2()->text(), QStringLiteral("29.296"));
    }

    void amountThatIsNotANumberChangesNothing_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("fraction") << "1/2";
        QTest::newRow("two points") << "1.2.3";
        QTest::newRow("lone point") << ".";
        QTest::newRow("empty") << "";
    }
    // Each typed text reaches the box without a hint, since '/' and '.' pass the key filter; the
    // conversion must then refuse it.
    void amountThatIsNotANumberChangesNothing() {
        QFETCH(QString, typed);
        click(8);
        click(0);
        text1()->selectAll();
        QTest::keyClick(text1(), Qt::Key_1);  // replaces the selection
        text1()->selectAll();
        if (typed.isEmpty())
            text1()->clear();
        else
            QTest::keyClicks(text1(), typed);
        QVERIFY(box_.history().isEmpty());
        // With an unreadable amount, choosing Hong Kong dollars leaves Text2 and the rate line at
        // their dollar values.
        click(4);
        QCOMPARE(text1()->text(), typed);
        QCOMPARE(text2()->text(), QStringLiteral("14.648"));
        QCOMPARE(label2()->text(), QStringLiteral("1RMB = 0.14648 美元"));
        // The stored yuan amount is still the one last converted.
        click(9);
        QCOMPARE(text1()->text(), QStringLiteral("100"));
    }

    // The amounts live in ExchangeConverter's state, so a reopened window shows the stored 100
    // yuan, and choosing the yuan side brings back 14.648 while the rate line stays empty until a
    // currency is clicked.
    void amountsSurviveClosingAndReopening() {
        click(8);
        click(0);
        closeAll();
        QVERIFY(open());
        QCOMPARE(text1()->text(), QStringLiteral("100"));
        QCOMPARE(text2()->text(), QString());
        QCOMPARE(label2()->text(), QString());
        QVERIFY(!option(0)->isChecked() && !option(8)->isChecked());
        click(8);
        QCOMPARE(text2()->text(), QStringLiteral("14.648"));
        QCOMPARE(label2()->text(), QString());
    }

    // Rows for both boxes: only digits, the point and the slash pass; keys that carry text, such
    // as backspace, return or escape, are refused like letters.
    void keyFilter_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("keyText");
        QTest::addColumn<bool>("passes");
        for (const char* box : {"Text1", "Text2"}) {
            auto row = [&](const char* what) {
                // newRow returns a reference, so the lambda hands back its address to let each row
                // be streamed into.
                return &QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(box, what)));
            };
            *row("point") << box << int(Qt::Key_Period) << "." << true;
            *row("slash") << box << int(Qt::Key_Slash) << "/" << true;
            *row("digit") << box << int(Qt::Key_7) << "7" << true;
            *row("backspace") << box << int(Qt::Key_Backspace) << "\b" << false;
            *row("enter") << box << int(Qt::Key_Return) << "\r" << false;
            *row("escape") << box << int(Qt::Key_Escape) << "\x1b" << false;
            *row("minus") << box << int(Qt::Key_Minus) << "-" << false;
            *row("comma") << box << int(Qt::Key_Comma) << "," << false;
            *row("letter") << box << int(Qt::Key_A) << "a" << false;
            *row("blank") << box << int(Qt::Key_Space) << " " << false;
            *row("fullwidth digit") << box << int(Qt::Key_unknown) << "１" << false;
        }
    }
    void keyFilter() {
        QFETCH(QString, box);
        QFETCH(int, key);
        QFETCH(QString, keyText);
        QFETCH(bool, passes);
        const bool first = box == QLatin1String("Text1");
        // The direction click enables the box under test; the other box stays locked.
        click(first ? 8 : 9);
        QLineEdit* edit = first ? text1() : text2();
        QLineEdit* other = first ? text2() : text1();
        edit->setText(QStringLiteral("12.5"));
        // With the cursor after "12", an accepted key lands in the middle: "7" gives "127.5".
        edit->setCursorPosition(2);
        const QString otherBefore = other->text();

        // The event is sent directly with its text, so the filter is judged on that text,
        // including a full-width digit sent as Key_unknown.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, keyText);
        QApplication::sendEvent(edit, &press);

        QCOMPARE(other->text(), otherBefore);
        if (passes) {
            QCOMPARE(edit->text(), QStringLiteral("12") + keyText + QStringLiteral(".5"));
            QVERIFY(box_.history().isEmpty());
            return;
        }
        // A refused key changes nothing, shows exactly one information box with kHint and an Ok
        // button.
        QCOMPARE(edit->text(), QStringLiteral("12.5"));
        QCOMPARE(box_.history().size(), 1);
        const ScriptedMessageBox::Record& hint = box_.history().constFirst();
        QCOMPARE(hint.text, kHint);
        QCOMPARE(hint.title, QStringLiteral("提示"));
        QCOMPARE(hint.icon, AppMessageBox::Icon::Information);
        QCOMPARE(hint.buttons, AppMessageBox::Buttons::Ok);
        // Whole text selected, so the next digit replaces it.
        QCOMPARE(edit->selectedText(), QStringLiteral("12.5"));
        // Because the whole text was selected, this digit replaces it and the box holds "3".
        QTest::keyClick(edit, Qt::Key_3);
        QCOMPARE(edit->text(), QStringLiteral("3"));
    }

    // Keys with no text are not filtered: from "100" with the cursor at 3, Left moves to 2 and
    // Delete removes the last 0, giving "10".
    void keysThatTypeNothingPassWithoutHint() {
        click(8);
        text1()->setCursorPosition(3);
        QTest::keyClick(text1(), Qt::Key_Left);
        QTest::keyClick(text1(), Qt::Key_Delete);
        QCOMPARE(text1()->text(), QStringLiteral("10"));
        QVERIFY(box_.history().isEmpty());
    }

    // Committed input-method text goes through the same filter as keys, so a Chinese numeral is
    // refused with the hint.
    void inputMethodTextIsFiltered() {
        click(8);
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("五"));
        QApplication::sendEvent(text1(), &commit);
        QCOMPARE(text1()->text(), QStringLiteral("100"));
        QCOMPARE(box_.history().size(), 1);
        QCOMPARE(box_.history().constFirst().text, kHint);
    }

    // A click at x = 5 with the cursor at 1 still selects the whole "3.75".
    void clickInABoxSelectsItsWholeText() {
        click(9);
        text2()->setText(QStringLiteral("3.75"));
        text2()->setCursorPosition(1);
        QTest::mouseClick(text2(), Qt::LeftButton, {}, QPoint(5, text2()->height() / 2));
        QCOMPARE(text2()->selectedText(), QStringLiteral("3.75"));
        // A second click inside the selection keeps it.
        QTest::mouseClick(text2(), Qt::LeftButton, {}, text2()->rect().center());
        QCOMPARE(text2()->selectedText(), QStringLiteral("3.75"));
    }

    // Hover tracking needs the window exposed; the credit line sits inside Frame1, overlaps none
    // of its siblings and names kHomePageHost.
    void creditLine() {
        QVERIFY(QTest::qWaitForWindowExposed(w_));
        auto* frame1 = child<QGroupBox>("Frame1");
        QLabel* credit = label4();
        QCOMPARE(credit->parentWidget(), frame1);
        QVERIFY(!credit->text().isEmpty());
        QVERIFY(credit->text().contains(QString::fromUtf8(lanchou::shell::kHomePageHost)));
        QVERIFY(frame1->rect().contains(credit->geometry()));
        for (QWidget* other : frame1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (other != credit)
                QVERIFY2(!other->geometry().intersects(credit->geometry()),
                         qPrintable(other->objectName()));

        const QColor buttonText = QApplication::palette().color(QPalette::ButtonText);
        QCOMPARE(textColour(credit), buttonText);
        QTest::mouseMove(credit, credit->rect().center());
        // QTRY_COMPARE polls because the enter event and palette change may arrive after mouseMove
        // returns.
        QTRY_COMPARE(textColour(credit), QColor(255, 0, 0));
        // Leaving over another control keeps it red...
        QTest::mouseMove(child<QGroupBox>("Frame2"), QPoint(30, 30));
        QTest::mouseMove(option(0), QPoint(5, 5));
        QTest::mouseMove(child<QLabel>("Label5"), QPoint(5, 5));
        QCoreApplication::processEvents();
        QCOMPARE(textColour(credit), QColor(255, 0, 0));
        // ...only the free area of Frame1 brings it back.
        const QPoint free(credit->geometry().right() + 20, credit->geometry().center().y());
        QVERIFY(!frame1->childAt(free));
        QTest::mouseMove(frame1, free);
        QTRY_COMPARE(textColour(credit), buttonText);

        // Clicking the credit line opens the home page once, asking for a maximised window.
        QTest::mouseClick(credit, Qt::LeftButton);
        QCOMPARE(launcher_.opened,
                 QList<QUrl>{QUrl(QString::fromUtf8(lanchou::shell::kHomePageUrl))});
        // Maximised where the platform lets the opener ask for it.
        QCOMPARE(launcher_.openShows, QList{lanchou::platform::ProgramLauncher::Show::Maximized});
        QCOMPARE(QUrl(QString::fromUtf8(lanchou::shell::kHomePageUrl)).scheme(),
                 QStringLiteral("https"));
    }

    // The answer is given as int because the data column is typed int; it is cast back to
    // AppMessageBox::Result before use.
    void closingQuestion_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes opens the home page") << int(AppMessageBox::Yes);
        QTest::newRow("no closes the extras window") << int(AppMessageBox::No);
    }
    void closingQuestion() {
        QFETCH(int, answer);
        auto& registry = WindowRegistry::instance();
        // QPointers turn null when the widgets are deleted, which shows what closing destroyed.
        QPointer<QWidget> extras = registry.show(WindowId::fujia);
        QPointer<QWidget> converter = w_;
        box_.setNextAnswer(AppMessageBox::Result(answer));
        // close() returns true for both answers; the question only decides what happens alongside.
        QVERIFY(converter->close());
        processDeletes();

        QCOMPARE(box_.history().size(), 1);
        const ScriptedMessageBox::Record& q = box_.history().constFirst();
        QCOMPARE(q.text, kCloseQuestion);
        QCOMPARE(q.title, QStringLiteral("提示"));
        QCOMPARE(q.icon, AppMessageBox::Icon::Exclamation);
        QCOMPARE(q.buttons, AppMessageBox::Buttons::YesNo);

        // Whatever the answer, the converter is destroyed and unloaded; Yes opens the home page
        // and leaves fujia shown, No opens nothing and closes fujia too.
        QVERIFY(converter.isNull());
        QVERIFY(!registry.isLoaded(WindowId::hueilv));
        if (answer == AppMessageBox::Yes) {
            QCOMPARE(launcher_.opened,
                     QList<QUrl>{QUrl(QString::fromUtf8(lanchou::shell::kHomePageUrl))});
            QVERIFY(!extras.isNull() && extras->isVisible());
        } else {
            QVERIFY(launcher_.opened.isEmpty());
            QVERIFY(extras.isNull());
            QVERIFY(!registry.isLoaded(WindowId::fujia));
        }
    }

    // endProgram closes both windows without the question and without opening the home page.
    void endingTheProgramAsksNothing() {
        auto& registry = WindowRegistry::instance();
        registry.show(WindowId::fujia);
        registry.endProgram();
        processDeletes();
        QVERIFY(box_.history().isEmpty());
        QVERIFY(launcher_.opened.isEmpty());
        QVERIFY(!registry.isLoaded(WindowId::hueilv));
        QVERIFY(!registry.isLoaded(WindowId::fujia));
        w_ = nullptr;
        // A window is reopened because cleanup() closes windows and expects one to exist.
        QVERIFY(open());  // for cleanup()
    }

    // Showing the converter again returns the same widget, and only one hueilv exists among the
    // top-level widgets.
    void oneConverterAtATime() {
        QWidget* again = WindowRegistry::instance().show(WindowId::hueilv);
        QCOMPARE(again, static_cast<QWidget*>(w_));
        const QWidgetList tops = QApplication::topLevelWidgets();
        QCOMPARE(std::count_if(tops.begin(), tops.end(),
                               [](QWidget* t) { return qobject_cast<hueilv*>(t) != nullptr; }),
                 1);
    }

    void noticeWhenAnotherCopyRuns() {
        // Closed first so that open() creates a new window and the guard is consulted during its
        // opening.
        closeAll();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("other.lock"));
        lanchou::platform::LockFileInstanceGuard guard(path);
        lanchou::platform::InstanceGuard::setInstance(&guard);
        QLockFile otherCopy(path);  // stands for a second running program
        // tryLock(0) takes the lock without waiting, so this window's guard finds it held.
        QVERIFY(otherCopy.tryLock(0));
        QVERIFY(open());
        QCOMPARE(box_.history().size(), 1);
        const ScriptedMessageBox::Record& notice = box_.history().constFirst();
        QCOMPARE(notice.text, QStringLiteral("程序已经运行"));
        QCOMPARE(notice.title, QStringLiteral("提示"));
        QCOMPARE(notice.icon, AppMessageBox::Icon::Information);
        // The opening goes on as usual.
        QCOMPARE(w_->windowTitle(), QStringLiteral("岚筹V2.23 v2.23.0"));
        QCOMPARE(option(0)->text(), QStringLiteral("美元"));

        // Once the other copy has gone, this one takes the lock.
        otherCopy.unlock();
        closeAll();
        QVERIFY(open());
        QVERIFY(box_.history().isEmpty());
        // Cleared before guard leaves scope so the global never points at a destroyed object.
        lanchou::platform::InstanceGuard::setInstance(nullptr);
    }

    // Every named control exists; the boxes are named without the colon captions, and options and
    // labels use their visible text.
    void controlsAreNamedForAssistiveTools() {
        const char* names[] = {"Frame1", "Frame2", "Label1", "Label2",
                               "Label4", "Label5", "Text1",  "Text2"};
        for (const char* name : names) QVERIFY2(w_->findChild<QWidget*>(name), name);
        auto nameOf = [](QWidget* w) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            return a ? a->text(QAccessible::Name) : QString();
        };
        QCOMPARE(nameOf(text1()), QStringLiteral("人民币"));
        QCOMPARE(nameOf(text2()), QStringLiteral("外币"));
        for (int i = 0; i < 10; ++i) QCOMPARE(nameOf(option(i)), option(i)->text());
        QCOMPARE(nameOf(label4()), label4()->text());
        QCOMPARE(nameOf(child<QLabel>("Label5")), child<QLabel>("Label5")->text());

        // The empty rate line is silent, not the caption of its frame.
        QAccessibleInterface* rate = QAccessible::queryAccessibleInterface(label2());
        // The empty rate line has no name but a description, and its name becomes the rate text
        // once a conversion runs.
        QCOMPARE(rate->text(QAccessible::Name), QString());
        QCOMPARE(rate->text(QAccessible::Description), QStringLiteral("汇率"));
        click(8);
        click(0);
        QCOMPARE(rate->text(QAccessible::Name), QStringLiteral("1RMB = 0.14648 美元"));
    }

    // The frames' lines run where the form has them: through the middle of
    // the caption, above "人民币：" and Text1, below "外  币：" and Text2.
    void frameLinesClearTheControls() {
        for (const char* name : {"Frame1", "Frame2"}) {
            auto* frame = child<lanchou::shell::CaptionFrame>(name);
            // The image starts black so any pixel the render leaves unpainted differs from the
            // sampled background.
            QImage image(frame->size(), QImage::Format_RGB32);
            image.fill(Qt::black);
            frame->render(&image, {}, {}, QWidget::DrawWindowBackground);
            // The frame's centre is taken as the background colour every control area must show.
            const QColor inside = image.pixelColor(frame->width() / 2, frame->height() / 2);
            for (QWidget* control : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (control->objectName() == QLatin1String("Label5")) continue;  // on the line
                // Each control's area is clipped to the frame, minus 2 pixels on the left and 3 on
                // the right where the side lines run; every pixel left must be background.
                const QRect area = control->geometry() & frame->rect().adjusted(2, 0, -3, 0);
                for (int y = area.top(); y <= area.bottom(); ++y)
                    for (int x = area.left(); x <= area.right(); ++x)
                        QVERIFY2(image.pixelColor(x, y) == inside,
                                 qPrintable(QStringLiteral("%1 at %2,%3")
                                                .arg(control->objectName())
                                                .arg(x)
                                                .arg(y)));
            }
        }
    }
};

// QTEST_MAIN supplies main() with a QApplication; the moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_MAIN(tst_hueilv)
#include "tst_hueilv.moc"
