// A program or test that never calls WebEngineSetup::prepareProcess must still
// be able to show the notice: as root, Chromium would otherwise end the process.
// Like the program, this test does not link Qt WebEngine: the notice loads it
// as a plug-in once the application is running.
#include <QApplication>
#include <QFile>
#include <QOpenGLContext>
#include <QtTest>

#include "ProgramFolderAt.h"
#include "ScriptedFileDialog.h"
#include "ScriptedMessageBox.h"
#include "app/AllWindows.h"
#include "shell/Shell.h"
#include "shell/WindowRegistry.h"
#include "startup/NoticeAddress.h"
#include "startup/WebEngineSetup.h"
#include "startup/gengxinggonggao.h"

#if defined(__unix__)
#include <unistd.h>

using lanchou::startup::gengxinggonggao;
#endif

using lanchou::shell::WindowId;
using lanchou::shell::WindowRegistry;

namespace {

// Whether a library whose file name holds `name` is mapped into this process.
bool libraryLoaded(const QByteArray& name) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return false;
    return maps.readAll().contains(name);
}

}  // namespace

class tst_NoticeUnprepared : public QObject {
    Q_OBJECT

    ScriptedMessageBox box_;
    ScriptedFileDialog dialog_;
    // The web engine plug-in lies beside the program.
    ProgramFolderAt folder_{QString(), QStringLiteral(LANCHOU_APP_DIR)};

private slots:
    void initTestCase() {
        lanchou::shell::Shell::setUp();
        lanchou::app::registerAllWindows();
    }

    void noticeStartsTheEngineSafely() {
#if defined(__linux__)
        // Nothing before the notice pays for the web engine.
        QVERIFY(!libraryLoaded("libQt6WebEngineCore"));
#endif
        auto* notice = qobject_cast<gengxinggonggao*>(
            WindowRegistry::instance().show(WindowId::gengxinggonggao));
        QVERIFY(notice);
        QCOMPARE(notice->WebBrowser1()->metaObject()->className(), "QWebEngineView");
#if defined(__linux__)
        QVERIFY(libraryLoaded("libQt6WebEngineCore"));
#endif
        // The engine draws through the shared context and crashes without
        // it; made late, it is there all the same (valid or not, offscreen).
        QVERIFY(QOpenGLContext::globalShareContext());
        QTRY_VERIFY_WITH_TIMEOUT(notice->page(), 2000);
#if defined(__unix__)
        if (geteuid() == 0) {
            QCOMPARE(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), QByteArray("1"));
            QVERIFY(!lanchou::startup::WebEngineSetup::mayGoOnline());
        }
#endif
        // The page gets as far as loading (or falling back to) the bundled notice.
        QObject* page = notice->page();
        QTRY_VERIFY_WITH_TIMEOUT(
            page->property("url").toUrl() == lanchou::startup::NoticeAddress::local() &&
                !page->property("loading").toBool(),
            20000);
        QString title;
        QTRY_VERIFY_WITH_TIMEOUT(
            (title = page->property("title").toString()).contains(QStringLiteral("更新公告")),
            10000);
        delete notice;
    }
};

QTEST_MAIN(tst_NoticeUnprepared)
#include "tst_notice_unprepared.moc"
