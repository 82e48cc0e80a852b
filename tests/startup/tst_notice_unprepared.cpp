// A program or test that never calls WebEngineSetup::prepareProcess must still
// be able to show the notice: as root, Chromium would otherwise end the process.
#include <QApplication>
#include <QWebEnginePage>
#include <QtTest>

#include "app/AllWindows.h"
#include "app/Shell.h"
#include "app/WindowRegistry.h"
#include "platform/AppMessageBox.h"
#include "platform/FileDialog.h"
#include "startup/NoticePage.h"
#include "startup/WebEngineSetup.h"
#include "startup/gengxinggonggao.h"

#if defined(__unix__)
#include <unistd.h>
#endif

using lanchou::WindowId;
using lanchou::WindowRegistry;

class tst_NoticeUnprepared : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        lanchou::AppMessageBox::setAutoAnswer(true);
        lanchou::FileDialog::setAutoCancel(true);
        lanchou::Shell::setUp();
        lanchou::registerAllWindows();
    }

    void noticeStartsTheEngineSafely() {
        auto* notice = qobject_cast<gengxinggonggao*>(
            WindowRegistry::instance().show(WindowId::gengxinggonggao));
        QVERIFY(notice);
        QTRY_VERIFY_WITH_TIMEOUT(notice->page(), 2000);
#if defined(__unix__)
        if (geteuid() == 0) {
            QCOMPARE(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), QByteArray("1"));
            QVERIFY(!lanchou::WebEngineSetup::mayGoOnline());
        }
#endif
        // The page gets as far as loading (or falling back to) the bundled notice.
        QTRY_VERIFY_WITH_TIMEOUT(notice->page()->url() == lanchou::NoticePage::localUrl() &&
                                     !notice->page()->isLoading(),
                                 20000);
        QString title;
        QTRY_VERIFY_WITH_TIMEOUT(
            (title = notice->page()->title()).contains(QStringLiteral("更新公告")), 10000);
        delete notice;
    }
};

QTEST_MAIN(tst_NoticeUnprepared)
#include "tst_notice_unprepared.moc"
