/*
 * Tests the About box frmAbout as the program shows it through WindowRegistry: its texts, fixed
 * layout in twips, etched rule, keys and focus, and accessible names. It also tests the System
 * Info button. That button looks the tool up through SysInfo in the installed Registry and starts
 * it through the installed ProgramLauncher; a failed lookup or start shows one message box. Tests
 * that need them install a local FakeRegistry and RecordingLauncher, and cleanup removes both and
 * destroys the box, so each test begins from a fresh load.
 */
#include <QAccessible>
#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include "FakeRegistry.h"
#include "RecordingLauncher.h"
#include "ScriptedFileDialog.h"
#include "ScriptedMessageBox.h"
#include "app/AllWindows.h"
#include "platform/ProgramLauncher.h"
#include "platform/Registry.h"
#include "shell/AppInfo.h"
#include "shell/AppMessageBox.h"
#include "shell/CompactLabel.h"
#include "shell/Shell.h"
#include "shell/Twips.h"
#include "shell/WindowRegistry.h"
#include "startup/SysInfo.h"
#include "startup/frmAbout.h"

using lanchou::shell::AppMessageBox;
using lanchou::shell::CompactLabel;
using lanchou::shell::twipsRect;
using lanchou::shell::WindowId;
using lanchou::shell::WindowRegistry;
using lanchou::startup::frmAbout;

// Lets registry values be used as a QTest data column.
Q_DECLARE_METATYPE(FakeRegistry::Value)

namespace {

// The message shown whenever the tool cannot be found or started.
const QString kUnavailable = QStringLiteral("此时系统信息不可用");

}  // namespace

class tst_frmAbout : public QObject {
    Q_OBJECT

    ScriptedMessageBox box_;
    ScriptedFileDialog dialog_;

private:
    // Shows the box, or reuses the loaded one, and waits for it to become active so focus checks
    // see it. The wait's result is ignored, and the pointer is null when the window is not an
    // frmAbout.
    frmAbout* showAbout() {
        auto* w = qobject_cast<frmAbout*>(WindowRegistry::instance().show(WindowId::frmAbout));
        if (w) (void)QTest::qWaitForWindowActive(w);
        return w;
    }
    // close only schedules deletion; flushing deferred deletes destroys the box now, so isLoaded
    // and QPointer checks see it gone.
    void closeAbout() {
        WindowRegistry::instance().close(WindowId::frmAbout);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    template <typename T>
    T* child(QWidget* w, const char* name) {
        return w->findChild<T*>(QLatin1String(name));
    }

private slots:
    void initTestCase() {
        lanchou::shell::Shell::setUp();
        lanchou::app::registerAllWindows();
    }

    void init() { box_.clearHistory(); }
    void cleanup() {
        closeAbout();
        // The fakes some tests install are locals that no longer exist by now; clearing the
        // instances keeps later tests from reaching them.
        lanchou::platform::Registry::setInstance(nullptr);
        lanchou::platform::ProgramLauncher::setInstance(nullptr);
    }

    void loadSetsCaptionTitleAndVersion() {
        frmAbout* w = showAbout();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("关于 岚筹V2.23"));
        QCOMPARE(child<QLabel>(w, "lblTitle")->text(), QStringLiteral("岚筹V2.23"));
        QCOMPARE(child<QLabel>(w, "lblVersion")->text(), QStringLiteral("版本 2.23.0"));
        QCOMPARE(child<QPushButton>(w, "cmdOK")->text(), QStringLiteral("确定"));
        QCOMPARE(child<QPushButton>(w, "cmdSysInfo")->text(), QStringLiteral("系统信息(&S)..."));
    }

    void descriptionAndDisclaimerKeepTheirBlanks() {
        frmAbout* w = showAbout();
        const QString sp = QStringLiteral(" ");
        // The runs of blanks are compared exactly, so each count must stay as it is.
        const QString description =
            sp.repeated(2) +
            QStringLiteral(
                "本程序用于计算个人月结薪资之用，欢迎各位在使用的过程中发现问题请和建议"
                "请及时反馈，我们会在第一时间更正，今后我们将不断完善版本谢谢") +
            sp.repeated(40) + QStringLiteral("更多信息详见QQ群：") +
            QString::fromUtf8(lanchou::shell::kChatGroupNumber) + sp.repeated(31) +
            QStringLiteral("曜川技术联盟") + sp.repeated(3) +
            QString::fromUtf8(lanchou::shell::kHomePageHost);
        const QString disclaimer =
            QStringLiteral(
                "警告:本程序只做个人计算之参考，请以实际发放为准，为此发生的法律纠纷由"
                "使用者自行承担") +
            sp.repeated(37) +
            QStringLiteral(
                "特别声明：本程序只在指定网站发布请其他不是作者发布而是采集来的网站立即"
                "删除信息");
        QCOMPARE(child<QLabel>(w, "lblDescription")->text(), description);
        QCOMPARE(child<QLabel>(w, "lblDisclaimer")->text(), disclaimer);
        // The host is shown bare, without a scheme.
        QVERIFY(!description.contains(QStringLiteral("://")));
    }

    void windowIsAFixedDialogWithCloseButtonOnly() {
        frmAbout* w = showAbout();
        // 382x237 px is the box's designed size; equal minimum and maximum sizes keep it from
        // being resized.
        QCOMPARE(w->size(), QSize(382, 237));
        QCOMPARE(w->minimumSize(), w->maximumSize());
        const Qt::WindowFlags f = w->windowFlags();
        QCOMPARE(f & Qt::WindowType_Mask, Qt::Dialog);
        QVERIFY(f & Qt::WindowCloseButtonHint);
        QVERIFY(!(f & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(f & Qt::WindowMaximizeButtonHint));
        QVERIFY(!w->isModal());
        QCOMPARE(w->parentWidget(), nullptr);
        QVERIFY(!w->windowIcon().isNull());
        // Centred before the first show, when the frame the platform adds is
        // not known yet; the frame may shift it by its own thickness.
        const QPoint middle = w->screen()->geometry().center();
        const QPoint off = w->frameGeometry().center() - middle;
        // The frame's extra width and height, plus one pixel, bound how far off centre the box may
        // be; a frame 2 px wide in total allows 3 px either way.
        const int frameX = w->frameGeometry().width() - w->width() + 1;
        const int frameY = w->frameGeometry().height() - w->height() + 1;
        QVERIFY2(qAbs(off.x()) <= frameX && qAbs(off.y()) <= frameY,
                 qPrintable(QStringLiteral("%1, %2 off centre").arg(off.x()).arg(off.y())));
    }

    void controlsStandWhereTheLayoutSays_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rect");
        // twipsRect divides by 15 at 96 DPI, so lblTitle is (70, 16, 259, 32); the icon's rect is
        // given in pixels directly.
        QTest::newRow("lblTitle") << "lblTitle" << twipsRect(1050, 240, 3885, 480);
        QTest::newRow("lblVersion") << "lblVersion" << twipsRect(1050, 780, 3885, 225);
        QTest::newRow("lblDescription") << "lblDescription" << twipsRect(1080, 1125, 3885, 1170);
        QTest::newRow("lblDisclaimer") << "lblDisclaimer" << twipsRect(240, 2520, 3630, 1065);
        QTest::newRow("cmdOK") << "cmdOK" << twipsRect(4125, 2625, 1500, 345);
        QTest::newRow("cmdSysInfo") << "cmdSysInfo" << twipsRect(4140, 3075, 1485, 345);
        QTest::newRow("picIcon") << "picIcon" << QRect(16, 16, 32, 32);
    }
    void controlsStandWhereTheLayoutSays() {
        QFETCH(QString, name);
        QFETCH(QRect, rect);
        frmAbout* w = showAbout();
        auto* c = w->findChild<QWidget*>(name);
        QVERIFY2(c, qPrintable(name));
        QCOMPARE(c->geometry(), rect);
        if (auto* label = qobject_cast<QLabel*>(c); label && name != QLatin1String("picIcon"))
            QVERIFY(label->wordWrap());
    }

    void etchedRuleIsGreyOverWhite() {
        frmAbout* w = showAbout();
        QVERIFY(child<QFrame>(w, "Line1_0"));
        QVERIFY(child<QFrame>(w, "Line1_1"));
        const QImage image = w->grab().toImage();
        // Logical points are scaled to image pixels, so the check also holds in high-DPI runs;
        // 2445/15 = 163 is the grey row, and 2460/15 = 164 starts the white ones.
        const int scale = qRound(w->devicePixelRatioF());
        auto at = [&](int x, int y) { return QColor(image.pixel(x * scale, y * scale)); };
        // Grey 1 px at 2445 twips from 90, white 2 px at 2460 from 105, both to 5654.
        QCOMPARE(at(100, 163), QColor(128, 128, 128));
        QCOMPARE(at(100, 164), QColor(255, 255, 255));
        QCOMPARE(at(100, 165), QColor(255, 255, 255));
        // The grey line starts at x 6 (90 twips) and the white one at x 7 (105 twips), so at x 6
        // the row below is not white.
        QCOMPARE(at(6, 163), QColor(128, 128, 128));
        QVERIFY(at(6, 164) != QColor(255, 255, 255));
        // 5654 twips ends both lines at x 376.
        QCOMPARE(at(376, 163), QColor(128, 128, 128));
        QVERIFY(at(377, 163) != QColor(128, 128, 128));
        // The rows just above and below must differ, so the lines are exactly one and two pixels
        // thick.
        QVERIFY(at(100, 162) != QColor(128, 128, 128));
        QVERIFY(at(100, 166) != QColor(255, 255, 255));
    }

    void okHasTheFocusAtOpen() {
        frmAbout* w = showAbout();
        QCOMPARE(QApplication::focusWidget(), child<QPushButton>(w, "cmdOK"));
        QVERIFY(child<QPushButton>(w, "cmdOK")->isDefault());
    }

    void keysCloseTheBox_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Escape") << int(Qt::Key_Escape);
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    }
    void keysCloseTheBox() {
        QFETCH(int, key);
        QPointer<frmAbout> w = showAbout();
        // The key goes to the focused OK button; each of these keys must close the box without
        // showing any message.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(w.isNull());
        QVERIFY(!WindowRegistry::instance().isLoaded(WindowId::frmAbout));
        QVERIFY(box_.history().isEmpty());
    }

    void okButtonClosesTheBox() {
        QPointer<frmAbout> w = showAbout();
        QTest::mouseClick(child<QPushButton>(w, "cmdOK"), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(w.isNull());
    }

    void enterOnSysInfoPressesIt_data() {
        QTest::addColumn<bool>("altS");
        QTest::newRow("Tab then Enter") << false;
        QTest::newRow("Alt+S") << true;
    }
    void enterOnSysInfoPressesIt() {
        QFETCH(bool, altS);
        frmAbout* w = showAbout();
        if (altS) {
            QTest::keyClick(w, Qt::Key_S, Qt::AltModifier);
        } else {
            // One Tab moves focus from OK to cmdSysInfo, so Return presses that button instead of
            // the default OK.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), child<QPushButton>(w, "cmdSysInfo"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        // A mnemonic presses the button visibly, so the click comes a moment later.
        QTRY_COMPARE(box_.history().size(), 1);
        QVERIFY(WindowRegistry::instance().isLoaded(WindowId::frmAbout));
        QVERIFY(w->isVisible());
    }

    // Without a registry (Linux) both lookups fail and the box stays open.
    void sysInfoUnavailableShowsTheMessage() {
        frmAbout* w = showAbout();
        // With no fake registry, the lookup fails every time; two clicks give two messages, so the
        // failure is reported on each press.
        for (int i = 0; i < 2; ++i)
            QTest::mouseClick(child<QPushButton>(w, "cmdSysInfo"), Qt::LeftButton);
        QCOMPARE(box_.history().size(), 2);
        const ScriptedMessageBox::Record& r = box_.history().first();
        QCOMPARE(r.text, kUnavailable);
        QCOMPARE(r.title, QString::fromUtf8(lanchou::shell::kAppTitle));
        QCOMPARE(r.buttons, AppMessageBox::Buttons::Ok);
        QCOMPARE(r.icon, AppMessageBox::Icon::None);
        QVERIFY(w->isVisible());
        // The caption is still the one set at load after the message.
        QCOMPARE(w->windowTitle(), QStringLiteral("关于 岚筹V2.23"));
    }

    // A registered path is started as one program, blanks and all.
    void sysInfoStartsTheRegisteredPathAsOneProgram() {
        FakeRegistry registry;
        registry.setValue(lanchou::startup::SysInfo::kPathKey, "PATH",
                          FakeRegistry::sz("C:\\Program Files\\MSInfo\\msinfo32.exe /report x"));
        lanchou::platform::Registry::setInstance(&registry);
        RecordingLauncher launcher;
        lanchou::platform::ProgramLauncher::setInstance(&launcher);

        frmAbout* w = showAbout();
        QTest::mouseClick(child<QPushButton>(w, "cmdSysInfo"), Qt::LeftButton);
        QCOMPARE(launcher.starts.size(), 1);
        QCOMPARE(launcher.starts.first().program,
                 QStringLiteral("C:\\Program Files\\MSInfo\\msinfo32.exe /report x"));
        // Nothing is split off as arguments, and the program is started in a normal window.
        QVERIFY(launcher.starts.first().arguments.isEmpty());
        QCOMPARE(launcher.starts.first().show, lanchou::platform::ProgramLauncher::Show::Normal);
        QVERIFY(box_.history().isEmpty());
        QVERIFY(w->isVisible());
    }

    // A tool that is registered but does not start ends in the same message.
    void sysInfoThatDoesNotStartShowsTheMessage_data() {
        // Each row gives the PATH value and the program string the launcher is then handed.
        QTest::addColumn<FakeRegistry::Value>("path");
        QTest::addColumn<QString>("started");
        QTest::newRow("wrong path")
            << FakeRegistry::sz("C:\\nowhere.exe") << QStringLiteral("C:\\nowhere.exe");
        // Read, but not as text: the empty path, which no launcher starts.
        QTest::newRow("value of another type")
            << FakeRegistry::raw(lanchou::platform::reg::kRegExpandSz, {'C', ':', '\\', 'x', 0})
            << QString();
    }
    void sysInfoThatDoesNotStartShowsTheMessage() {
        QFETCH(FakeRegistry::Value, path);
        QFETCH(QString, started);
        FakeRegistry registry;
        registry.setValue(lanchou::startup::SysInfo::kPathKey, "PATH", path);
        lanchou::platform::Registry::setInstance(&registry);
        RecordingLauncher launcher;
        // The launcher reports failure for every start, so the message must follow the attempt.
        launcher.succeed = false;
        lanchou::platform::ProgramLauncher::setInstance(&launcher);

        frmAbout* w = showAbout();
        QTest::mouseClick(child<QPushButton>(w, "cmdSysInfo"), Qt::LeftButton);
        // One start is attempted per click, with whatever text was read, even when it is empty.
        QCOMPARE(launcher.starts.size(), 1);
        QCOMPARE(launcher.starts.first().program, started);
        QCOMPARE(box_.history().size(), 1);
        QCOMPARE(box_.history().first().text, kUnavailable);
        QVERIFY(w->isVisible());
    }

    // The payroll window's About button: pressing it again only brings the
    // box to the front; after the box was closed it is loaded afresh.
    void aboutButtonTwiceShowsOneBox() {
        auto& r = WindowRegistry::instance();
        QPointer<QWidget> payroll = r.show(WindowId::zhujiemian);
        QVERIFY(payroll);
        auto* about = child<QPushButton>(payroll, "Command5");
        QVERIFY(about);

        QTest::mouseClick(about, Qt::LeftButton);
        auto* first = r.windowAs<frmAbout>(WindowId::frmAbout);
        QVERIFY(first && first->isVisible());
        // Changing the title marks this instance: if the second click reloaded the box, the title
        // would come back.
        child<QLabel>(first, "lblTitle")->setText(QStringLiteral("changed"));
        QTest::mouseClick(about, Qt::LeftButton);
        QCOMPARE(r.windowAs<frmAbout>(WindowId::frmAbout), first);
        QCOMPARE(child<QLabel>(first, "lblTitle")->text(), QStringLiteral("changed"));
        int boxes = 0;
        // Counting top-level frmAbout widgets shows that no second box was made beside the
        // registered one.
        for (QWidget* top : QApplication::topLevelWidgets())
            boxes += qobject_cast<frmAbout*>(top) != nullptr;
        QCOMPARE(boxes, 1);

        closeAbout();
        QVERIFY(!r.isLoaded(WindowId::frmAbout));
        QTest::mouseClick(about, Qt::LeftButton);
        auto* again = r.windowAs<frmAbout>(WindowId::frmAbout);
        QVERIFY(again && again->isVisible());
        // The fresh load shows the original title again, not the changed one.
        QCOMPARE(child<QLabel>(again, "lblTitle")->text(), QStringLiteral("岚筹V2.23"));

        // The payroll window is closed here because cleanup only closes the About box.
        r.close(WindowId::zhujiemian);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Long texts must not be cut off at the labels' fixed heights.
    void longTextsFitTheirLabels_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("lblDescription") << "lblDescription";
        QTest::newRow("lblDisclaimer") << "lblDisclaimer";
    }
    void longTextsFitTheirLabels() {
        QFETCH(QString, name);
        frmAbout* w = showAbout();
        // The long labels are CompactLabel widgets, which report their line count and line step.
        auto* label = w->findChild<CompactLabel*>(name);
        QVERIFY(label);
        // lblDescription is 1170 twips = 78 px tall, so with four lines each may step at most 19
        // px; lineCount times lineStep must stay within the height.
        QVERIFY(label->lineCount() >= 4);
        QVERIFY2(label->lineCount() * label->lineStep() <= label->height(),
                 qPrintable(QStringLiteral("%1 lines of %2 px in %3 px")
                                .arg(label->lineCount())
                                .arg(label->lineStep())
                                .arg(label->height())));
    }

    void controlsAreNamedForAssistiveTools_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("accessibleName");
        QTest::newRow("picIcon") << "picIcon" << QStringLiteral("程序图标");
        QTest::newRow("lblTitle") << "lblTitle" << QStringLiteral("岚筹V2.23");
        QTest::newRow("lblVersion") << "lblVersion" << QStringLiteral("版本 2.23.0");
        // The long texts are compared with frmAbout's own static texts.
        QTest::newRow("lblDescription") << "lblDescription" << frmAbout::descriptionText();
        QTest::newRow("lblDisclaimer") << "lblDisclaimer" << frmAbout::disclaimerText();
        QTest::newRow("cmdOK") << "cmdOK" << QStringLiteral("确定");
        // The accessible name drops the & that marks the Alt+S mnemonic in the button's text.
        QTest::newRow("cmdSysInfo") << "cmdSysInfo" << QStringLiteral("系统信息(S)...");
    }
    void controlsAreNamedForAssistiveTools() {
        QFETCH(QString, name);
        QFETCH(QString, accessibleName);
        frmAbout* w = showAbout();
        auto* c = w->findChild<QWidget*>(name);
        QVERIFY2(c, qPrintable(name));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c);
        QVERIFY(a);
        QCOMPARE(a->text(QAccessible::Name), accessibleName);
    }
};

QTEST_MAIN(tst_frmAbout)
#include "tst_frmabout.moc"
