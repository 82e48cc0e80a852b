/*
 * Drives the start-up windows through the window registry. The splash (huanying) is checked for
 * its size, picture, input handling and single-shot timer, and its tick must open the payroll
 * (zhujiemian) and notice (gengxinggonggao) windows and unload the splash. The notice's web page
 * must load the remote address or fall back to the bundled one, and must keep the page from
 * navigating, opening or closing windows. cleanup deletes every registered window and rebuilds the
 * FixedNoticeNetwork, and init points the program files back at the real picture folder, so each
 * slot starts with nothing loaded.
 */
#include <QtTest/qtestspontaneevent.h>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEngineView>
#include <QtTest>
#include <optional>
#include <utility>

#include "FixedNoticeNetwork.h"
#include "ProgramFolderAt.h"
#include "ScriptedFileDialog.h"
#include "ScriptedMessageBox.h"
#include "app/AllWindows.h"
#include "shell/NoTaskbarEntry.h"
#include "shell/Shell.h"
#include "shell/Twips.h"
#include "shell/WindowRegistry.h"
#include "startup/NoticeAddress.h"
#include "startup/WebEngineSetup.h"
#include "startup/gengxinggonggao.h"
#include "startup/huanying.h"

#if defined(__unix__)
#include <unistd.h>

using lanchou::startup::gengxinggonggao;
using lanchou::startup::huanying;
#endif

using lanchou::shell::NoTaskbarEntry;
using lanchou::shell::twipsRect;
using lanchou::shell::twipsSize;
using lanchou::shell::WindowId;
using lanchou::shell::WindowRegistry;
using lanchou::startup::WebEngineSetup;

namespace {

namespace NoticeAddress = lanchou::startup::NoticeAddress;

// The program reaches the page only as a QObject: the web engine is a plug-in.
QWebEnginePage* pageOf(gengxinggonggao* notice) {
    // Yields null both while the notice has no page yet and if its page is not a QWebEnginePage.
    return qobject_cast<QWebEnginePage*>(notice->page());
}

bool runningAsRoot() {
#if defined(__unix__)
    // Checks the effective user id, so a setuid run counts as root too.
    return geteuid() == 0;
#else
    return false;
#endif
}

// Hidden top-level widgets are left out, so windows that exist but are not shown do not count.
QList<QWidget*> visibleWindows() {
    QList<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) out.append(w);
    return out;
}

// Every registered window is deleted, then deferred deletions are flushed so that objects queued
// with deleteLater are gone before the next slot begins.
void unloadEverything() {
    for (int i = 0; i < lanchou::shell::kWindowCount; ++i)
        delete WindowRegistry::instance().window(static_cast<WindowId>(i));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Records the order in which top-level windows are shown.
class ShowRecorder : public QObject {
public:
    QStringList shown;

protected:
    // Installed on the application, this sees Show events of all objects; only top-level windows
    // are recorded, by object name. Returning false lets every event go on unchanged.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
            shown.append(o->objectName());
        return false;
    }
};

// toPlainText answers asynchronously, so the event loop is spun in 10 ms steps until the callback
// has run or 10 s pass. On a timeout the result is an empty string, which contains no needle.
QString plainText(QWebEnginePage* page) {
    QString text;
    bool done = false;
    page->toPlainText([&](const QString& t) {
        text = t;
        done = true;
    });
    QElapsedTimer t;
    t.start();
    while (!done && t.elapsed() < 10000) QTest::qWait(10);
    return text;
}

// Waits until the page shows `expected` and its text holds `needle`.
bool waitForPage(QWebEnginePage* page, const QUrl& expected, const QString& needle) {
    // Polls every 50 ms for up to 20 s. All three conditions must hold at once: the URL matches,
    // loading has finished, and the text holds the needle. Each poll can itself wait up to 10 s in
    // plainText, so the whole call may take longer than 20 s.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 20000) {
        if (page->url() == expected && !page->isLoading() && plainText(page).contains(needle))
            return true;
        QTest::qWait(50);
    }
    return false;
}

}  // namespace

// Each slot shows windows through WindowRegistry::show and leaves the unloading to cleanup().
class tst_Startup : public QObject {
    Q_OBJECT

    ScriptedMessageBox box_;
    ScriptedFileDialog dialog_;

private:
    // Root of the numbered program folders made by programFolderWith; it is removed together with
    // them when the test object ends.
    QTemporaryDir folder_;
    // Folder of the shipped picture; init() and initTestCase() use its parent folder as the
    // program files and plug-ins.
    QString realPictures_ = QStringLiteral(LANCHOU_TEST_IMAGE_DIR);
    ProgramFolderAt programFiles_{QString()};
    // Empty until the first cleanup(), then rebuilt after each slot; slots that need a set answer
    // emplace their own first.
    std::optional<FixedNoticeNetwork> network_;  // the policy's answer while empty

    // A program folder whose image/image.dll holds `picture` (nothing written
    // when null) or, when `garbage` is set, bytes that are no picture.
    QString programFolderWith(const QImage& picture, const char* format, bool garbage = false) {
        // A counter shared by every call, so each call gets a fresh subfolder (1, 2, 3, …) and
        // never overwrites an earlier test's picture.
        static int n = 0;
        const QString dir = folder_.filePath(QString::number(++n));
        QDir().mkpath(dir + "/image");
        if (garbage) {
            QFile f(dir + "/image/image.dll");
            f.open(QIODevice::WriteOnly);
            // Content that no image reader can decode, under the name the splash reads.
            f.write("MZ this is no picture at all");
        } else if (!picture.isNull()) {
            // Saved in the given format, whatever the .dll name suggests.
            picture.save(dir + "/image/image.dll", format);
        }
        return dir;
    }

private slots:
    void initTestCase() {
        lanchou::shell::Shell::setUp();
        lanchou::app::registerAllWindows();
        // The web engine plug-in lies beside the program.
        programFiles_.setPlugins(QFileInfo(realPictures_).path());
        QVERIFY(folder_.isValid());
        QVERIFY(QFile::exists(realPictures_ + "/image.dll"));
    }

    // Picture and tick cases redirect the program files, so each slot starts again from the real
    // pictures.
    void init() { programFiles_.setFiles(QFileInfo(realPictures_).path()); }

    void cleanup() {
        unloadEverything();
        // Rebuilt with !runningAsRoot() as its answer, so a root run stays offline in the next
        // slot unless it sets its own.
        network_.emplace(!runningAsRoot());
    }

    void engineIsPreparedBeforeTheApplication() {
        const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        // prepareProcess in main() must already have set these flags before QApplication was
        // built.
        QVERIFY(flags.contains("--disable-background-networking"));
        if (QGuiApplication::platformName() == "offscreen")
            QVERIFY(flags.contains("--disable-gpu"));
        // Root runs without Chromium's sandbox and therefore stays offline.
        QCOMPARE(qgetenv("QTWEBENGINE_DISABLE_SANDBOX") == "1", runningAsRoot());
        if (runningAsRoot()) QVERIFY(!WebEngineSetup::mayGoOnline());
    }

    void splashWindow() {
        QWidget* w = WindowRegistry::instance().show(WindowId::huanying);
        auto* splash = qobject_cast<huanying*>(w);
        QVERIFY(splash);
        // 6750 by 4800 twips at 15 twips per pixel gives 450 by 320 pixels, which the next line
        // checks directly.
        QCOMPARE(splash->size(), twipsSize(6750, 4800));
        QCOMPARE(splash->size(), QSize(450, 320));
        QVERIFY(splash->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(splash->windowType(), Qt::SplashScreen);
        QCOMPARE(splash->windowTitle(), QStringLiteral("Form1"));
        QVERIFY(!splash->windowIcon().isNull());
        const QRect screen = splash->screen()->geometry();
        // A tolerance of one pixel allows for rounding when the window and screen sizes differ by
        // an odd number.
        QVERIFY(qAbs(splash->geometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(splash->geometry().center().y() - screen.center().y()) <= 1);
        QTimer* timer = splash->findChild<QTimer*>(QStringLiteral("Timer1"));
        QCOMPARE(timer, splash->Timer1());
        QVERIFY(timer->isActive());
        QVERIFY(timer->isSingleShot());
        // The splash waits 2.7 s before its tick.
        QCOMPARE(timer->interval(), 2700);
        // The picture is painted by the window itself, not by a child label.
        QVERIFY(splash->findChildren<QWidget*>().isEmpty());  // no visible control
    }

    void splashPicture_data() {
        QTest::addColumn<QString>("folderKind");
        QTest::addRow("picture as shipped") << "shipped";
        QTest::addRow("small BMP under a .dll name") << "small";
        QTest::addRow("large JPEG is cut off, not scaled") << "large";
        QTest::addRow("missing picture") << "missing";
        QTest::addRow("file that is no picture") << "garbage";
    }

    void splashPicture() {
        QFETCH(QString, folderKind);
        QImage small(40, 30, QImage::Format_RGB32);
        small.fill(QColor(200, 20, 20));
        // Large: left half blue, right half green, so scaling would move the edge.
        QImage large(900, 600, QImage::Format_RGB32);
        large.fill(QColor(20, 20, 200));
        // The blue-green edge lies at x = 300 of 900. Drawn unscaled from the top-left, it stays
        // at x = 300 inside the 450-pixel window; scaled to 450 wide it would move to 150.
        QPainter(&large).fillRect(300, 0, 600, 600, QColor(20, 200, 20));

        if (folderKind == "small") programFiles_.setFiles(programFolderWith(small, "BMP"));
        if (folderKind == "large") programFiles_.setFiles(programFolderWith(large, "JPEG"));
        if (folderKind == "missing") programFiles_.setFiles(programFolderWith({}, nullptr));
        if (folderKind == "garbage") programFiles_.setFiles(programFolderWith({}, nullptr, true));

        auto* splash = qobject_cast<huanying*>(WindowRegistry::instance().show(WindowId::huanying));
        QVERIFY(splash);
        QVERIFY(QTest::qWaitForWindowExposed(splash));
        const QImage shot = splash->grab().toImage();
        // Divided by the device pixel ratio so the size is compared in logical pixels on high-DPI
        // screens as well.
        QCOMPARE(shot.size() / shot.devicePixelRatio(), QSize(450, 320));
        const QColor background = splash->palette().color(QPalette::Window);
        // A tolerance of 12 per channel absorbs the colour shifts of JPEG compression and screen
        // conversion.
        auto near = [](QColor a, QColor b) {
            return qAbs(a.red() - b.red()) < 12 && qAbs(a.green() - b.green()) < 12 &&
                   qAbs(a.blue() - b.blue()) < 12;
        };

        if (folderKind == "shipped") {
            const QImage expected(realPictures_ + "/image.dll");
            QCOMPARE(splash->picture().size(), expected.size());
            // Two points far apart, top-left and bottom-right, show the picture drawn at its own
            // size at the origin.
            QCOMPARE(shot.pixel(10, 10), expected.pixel(10, 10));
            QCOMPARE(shot.pixel(440, 300), expected.pixel(440, 300));
        } else if (folderKind == "small") {
            QCOMPARE(splash->picture().size(), QSize(40, 30));
            QVERIFY(near(shot.pixelColor(0, 0), QColor(200, 20, 20)));
            QVERIFY(near(shot.pixelColor(39, 29), QColor(200, 20, 20)));
            // Not tiled and not stretched: beside and below it, the window colour.
            QCOMPARE(shot.pixelColor(41, 10), background);
            QCOMPARE(shot.pixelColor(10, 31), background);
            QCOMPARE(shot.pixelColor(440, 300), background);
        } else if (folderKind == "large") {
            QCOMPARE(splash->picture().size(), QSize(900, 600));
            // 295 and 305 fall on either side of the unscaled edge at 300; the window's last
            // pixel, (449, 319), is still green, so the image's right part is cut off.
            QVERIFY(near(shot.pixelColor(295, 100), QColor(20, 20, 200)));
            QVERIFY(near(shot.pixelColor(305, 100), QColor(20, 200, 20)));
            QVERIFY(near(shot.pixelColor(449, 319), QColor(20, 200, 20)));
        } else {
            QVERIFY(splash->picture().isNull());
            QCOMPARE(shot.pixelColor(0, 0), background);
            QCOMPARE(shot.pixelColor(225, 160), background);
            // A missing or unreadable picture leaves an empty window but does not stop the start.
            QVERIFY(splash->Timer1()->isActive());  // the start goes on
        }
    }

    void clicksAndKeysChangeNothing() {
        auto* splash = qobject_cast<huanying*>(WindowRegistry::instance().show(WindowId::huanying));
        QVERIFY(QTest::qWaitForWindowExposed(splash));
        // Taken before any input, so the checks below can show the timer was neither restarted nor
        // stopped.
        const int before = splash->Timer1()->remainingTime();
        QTest::mouseClick(splash, Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseDClick(splash, Qt::LeftButton, {}, QPoint(200, 150));
        QTest::mouseClick(splash, Qt::RightButton, {}, QPoint(10, 10));
        QTest::keyClick(splash, Qt::Key_Escape);
        QTest::keyClick(splash, Qt::Key_Return);
        QTest::keyClick(splash, Qt::Key_Space);
        QTest::keyClick(splash, Qt::Key_F4, Qt::AltModifier);
        QVERIFY(splash->isVisible());
        // The window system's close request (Alt+F4 under a window manager)
        // arrives as a spontaneous close event on the native window.
        QCloseEvent close;
        // Marked spontaneous as if it came from the window system, and sent to the native QWindow
        // rather than the widget.
        QSpontaneKeyEvent::setSpontaneous(&close);
        QCoreApplication::sendEvent(splash->windowHandle(), &close);
        // Flushes any deleteLater the close may have queued, so the checks below would see the
        // splash gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(WindowRegistry::instance().window(WindowId::huanying) == splash);
        QVERIFY(splash->isVisible());
        QVERIFY(splash->Timer1()->isActive());
        // Nothing shortened the wait (allowing for the time the input took).
        QVERIFY(splash->Timer1()->remainingTime() <= before);
        // The remaining time lies between before minus one second and before: the timer kept
        // counting, and nothing restarted or shortened it.
        QVERIFY(splash->Timer1()->remainingTime() > before - 1000);
        QCOMPARE(visibleWindows(), QList<QWidget*>{splash});
    }

    void tick_data() {
        QTest::addColumn<bool>("withPictures");
        QTest::addRow("with pictures") << true;
        QTest::addRow("without any picture") << false;
    }

    void tick() {
        QFETCH(bool, withPictures);
        if (!withPictures) programFiles_.setFiles(programFolderWith({}, nullptr));
        auto& registry = WindowRegistry::instance();
        ShowRecorder recorder;
        // Installed before the splash is shown, so the splash's own Show event is recorded first.
        qApp->installEventFilter(&recorder);

        QPointer<huanying> splash = qobject_cast<huanying*>(registry.show(WindowId::huanying));
        QVERIFY(QTest::qWaitForWindowExposed(splash));
        // The task-bar hint is only checked under X11.
        if (QGuiApplication::platformName() == "xcb") QVERIFY(NoTaskbarEntry::isApplied(splash));
        // Gives pending show events time to arrive, so the check below would also catch a window
        // shown late.
        QTest::qWait(50);
        // Before the tick the splash is the only window.
        QCOMPARE(visibleWindows(), QList<QWidget*>{splash.data()});
        QVERIFY(!registry.isLoaded(WindowId::zhujiemian));
        QVERIFY(!registry.isLoaded(WindowId::gengxinggonggao));

        // Called directly instead of sitting through the 2.7 s wait.
        splash->Timer1_Timer();
        qApp->removeEventFilter(&recorder);
        // The payroll window must be shown before the notice.
        QCOMPARE(recorder.shown, (QStringList{"huanying", "zhujiemian", "gengxinggonggao"}));

        QWidget* payroll = registry.window(WindowId::zhujiemian);
        auto* notice = registry.windowAs<gengxinggonggao>(WindowId::gengxinggonggao);
        QVERIFY(payroll && payroll->isVisible());
        QVERIFY(notice && notice->isVisible());
        // Polled, since the splash may be deleted later through the event loop rather than at
        // once.
        QTRY_VERIFY(splash.isNull());  // unloaded, never to return
        QVERIFY(!registry.isLoaded(WindowId::huanying));
        // The notice is in front and stays there once its page has started.
        QTRY_COMPARE(QApplication::activeWindow(), notice);
        QSignalSpy started(notice, &gengxinggonggao::pageStarted);
        // The page may have started before the spy was attached, so a page that already exists
        // also counts.
        QVERIFY(started.wait(2000) || notice->page());
        QTRY_COMPARE(QApplication::activeWindow(), notice);
        // Exactly the payroll and notice windows are left showing.
        QCOMPARE(visibleWindows().size(), 2);
        QVERIFY(notice->WebBrowser1()->isVisible());
        // On X11 both start-up windows stay out of the task bar, also after
        // the web view has given the notice a new native window.
        if (QGuiApplication::platformName() == "xcb") QVERIFY(NoTaskbarEntry::isApplied(notice));
    }

    void timerTicksByItself() {
        // Shortened so the test does not sit through 2.7 s; proves the tick
        // is wired to the handler.
        auto& registry = WindowRegistry::instance();
        QPointer<huanying> splash = qobject_cast<huanying*>(registry.show(WindowId::huanying));
        // Restarting with 20 ms still goes through the timer's timeout connection, not a direct
        // call.
        splash->Timer1()->start(20);
        QTRY_VERIFY(splash.isNull());
        QVERIFY(registry.window(WindowId::zhujiemian)->isVisible());
        QVERIFY(registry.window(WindowId::gengxinggonggao)->isVisible());
    }

    void noticeWindow() {
        auto* notice = qobject_cast<gengxinggonggao*>(
            WindowRegistry::instance().show(WindowId::gengxinggonggao));
        QVERIFY(notice);
        // 7800 by 4950 twips at 15 twips per pixel gives 520 by 330 pixels.
        QCOMPARE(notice->size(), twipsSize(7800, 4950));
        QCOMPARE(notice->size(), QSize(520, 330));
        QCOMPARE(notice->windowType(), Qt::Window);  // a tool window would float above the rest
        QVERIFY(notice->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(notice->windowTitle(), QStringLiteral("Form1"));
        const QRect screen = notice->screen()->geometry();
        QVERIFY(qAbs(notice->geometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(notice->geometry().center().y() - screen.center().y()) <= 1);
        // The view is found by object name and must be the same widget that WebBrowser1() returns.
        QWebEngineView* view = notice->findChild<QWebEngineView*>(QStringLiteral("WebBrowser1"));
        QVERIFY(view);
        QCOMPARE(static_cast<QWidget*>(view), notice->WebBrowser1());
        // Wider and taller than the window; the strips are cut off.
        QCOMPARE(view->geometry(), twipsRect(0, 0, 8050, 5050));
        // 8050 / 15 = 536.67 and 5050 / 15 = 336.67, rounded to 537 and 337: 17 pixels wider and 7
        // taller than the 520 by 330 window.
        QCOMPARE(view->geometry(), QRect(0, 0, 537, 337));
    }

    void noticeAddressIsHttpsForm() {
        // The remote notice uses https under the reserved .example name.
        QCOMPARE(NoticeAddress::remote(),
                 QUrl(QStringLiteral("https://www.yaochuan.example/lanchou/gonggao.html")));
        // The bundled fallback is a Qt resource page.
        QCOMPARE(NoticeAddress::local().scheme(), QStringLiteral("qrc"));
    }

    void offlineNoticeShowsBundledPage() {
        // With the offline answer the remote address is never requested; the first requested URL
        // is already the bundled page.
        network_.emplace(false);
        auto* notice = qobject_cast<gengxinggonggao*>(
            WindowRegistry::instance().show(WindowId::gengxinggonggao));
        QTRY_VERIFY_WITH_TIMEOUT(notice->page(), 2000);
        QWebEnginePage* page = pageOf(notice);
        QVERIFY(page);
        QCOMPARE(page->requestedUrl(), NoticeAddress::local());
        QVERIFY(waitForPage(page, NoticeAddress::local(), QStringLiteral("2.23.0")));
        QVERIFY(plainText(page).contains(QStringLiteral("更新说明")));
        // The title comes from the bundled page, so a blank or error page fails here.
        QCOMPARE(page->title(), QStringLiteral("岚筹V2.23 更新公告"));
    }

    void unreachableNoticeFallsBackToBundledPage() {
        // The address lies under the reserved ".example" name, which never
        // resolves, so this also stands for running without a network.
        network_.emplace(true);
        auto* notice = qobject_cast<gengxinggonggao*>(
            WindowRegistry::instance().show(WindowId::gengxinggonggao));
        QVERIFY(notice);
        // The loads are recorded from the moment the page starts: where the
        // name fails at once, the fallback is over before a poll could see
        // the remote address as the page's requested one.
        QList<std::pair<QUrl, QWebEngineLoadingInfo::LoadStatus>> loads;
        // Used as the context of both connections, so they end when this object goes out of scope;
        // the lambdas capture loads and notice by reference.
        QObject recorder;  // ends the recording with this test
        // Connected before the page exists, so the loadingChanged connection is made as soon as
        // the page starts, before its first load can finish.
        connect(notice, &gengxinggonggao::pageStarted, &recorder, [&] {
            if (QWebEnginePage* started = pageOf(notice))
                connect(started, &QWebEnginePage::loadingChanged, &recorder,
                        [&](const QWebEngineLoadingInfo& info) {
                            loads.append({info.url(), info.status()});
                        });
        });
        QTRY_VERIFY_WITH_TIMEOUT(notice->page(), 2000);
        QWebEnginePage* page = pageOf(notice);
        QVERIFY(page);
        QVERIFY(waitForPage(page, NoticeAddress::local(), QStringLiteral("2.23.0")));
        QVERIFY(!loads.isEmpty());
        // The first recorded load is the remote start, and a failed status for the remote address
        // follows somewhere after it.
        QCOMPARE(loads.first().first, NoticeAddress::remote());
        QCOMPARE(loads.first().second, QWebEngineLoadingInfo::LoadStartedStatus);
        QVERIFY(loads.contains(
            std::pair(NoticeAddress::remote(), QWebEngineLoadingInfo::LoadFailedStatus)));
        QVERIFY(notice->isVisible());
    }

    void pageCannotLeaveOpenWindowsOrClose() {
        network_.emplace(false);
        auto* notice = qobject_cast<gengxinggonggao*>(
            WindowRegistry::instance().show(WindowId::gengxinggonggao));
        QTRY_VERIFY_WITH_TIMEOUT(notice->page(), 2000);
        QWebEnginePage* page = pageOf(notice);
        QVERIFY(page);
        QVERIFY(waitForPage(page, NoticeAddress::local(), QStringLiteral("2.23.0")));
        // Counted after the bundled page has loaded, so any window the script below opens would
        // raise the count.
        const int windowsBefore = QApplication::topLevelWidgets().size();

        QVariant opened;
        bool done = false;
        // window.open gives null when the page is refused a new window, so the script's answer is
        // true only on refusal.
        page->runJavaScript(
            QStringLiteral("window.open('qrc:/lanchou/notice/gonggao.html') === null"),
            [&](const QVariant& v) {
                opened = v;
                done = true;
            });
        QTRY_VERIFY(done);
        QCOMPARE(opened.toBool(), true);
        // No result is awaited; the checks at the end show the notice still open and registered.
        page->runJavaScript(QStringLiteral("window.close();"));
        for (const char* target : {"file:///etc/passwd", "http://www.yaochuan.example/",
                                   "https://www.yaochuan.example/"}) {
            // After each attempt, whether a local file, plain http or https, the page must still
            // be at the bundled address 150 ms later.
            page->runJavaScript(QStringLiteral("location.href = '%1';").arg(target));
            QTest::qWait(150);
            QCOMPARE(page->url(), NoticeAddress::local());
        }
        QTest::qWait(100);
        QVERIFY(notice->isVisible());
        QCOMPARE(WindowRegistry::instance().window(WindowId::gengxinggonggao), notice);
        // An unchanged count means no new top-level window came from the script.
        QCOMPARE(QApplication::topLevelWidgets().size(), windowsBefore);
    }
};

int main(int argc, char* argv[]) {
    // The same set-up as the program: it must come before the application.
    lanchou::startup::WebEngineSetup::prepareProcess(argc, argv);
    QApplication app(argc, argv);
    // Keeps the application running while the tests close and unload windows between slots.
    QApplication::setQuitOnLastWindowClosed(false);
    tst_Startup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"
