#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

#include "FixedNoticeNetwork.h"
#include "PrivateHome.h"
#include "ProgramFolderAt.h"
#include "ScriptedFileDialog.h"
#include "ScriptedMessageBox.h"
#include "app/AllWindows.h"
#include "shell/Shell.h"
#include "shell/WindowRegistry.h"
#include "startup/WebEngineSetup.h"
#include "startup/gengxinggonggao.h"

using lanchou::shell::WindowId;
using lanchou::shell::WindowRegistry;
using lanchou::startup::gengxinggonggao;

namespace {

// Counts native windows that replace a notice window's once it is shown.
class NativeWindowChanges : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WinIdChange && watched->inherits("gengxinggonggao") &&
            static_cast<QWidget*>(watched)->isVisible())
            ++count;
        return false;
    }
};

}  // namespace

// The update notice draws a page with the web engine and leaves nothing in
// the user's home: no cache, no profile, no compiled shaders. Run on a real
// X display (see CMakeLists.txt), where the engine draws with OpenGL. The
// window is not replaced by a new native one once the page starts.
class tst_notice_private : public QObject {
    Q_OBJECT

public:
    explicit tst_notice_private(const PrivateHome& home) : home_(home) {}

private:
    const PrivateHome& home_;

private slots:
    void noticeLeavesNothingInTheHome() {
        ScriptedMessageBox box;
        ScriptedFileDialog dialog;
        lanchou::shell::Shell::setUp();
        ProgramFolderAt folder(QStringLiteral(LANCHOU_APP_DIR), QStringLiteral(LANCHOU_APP_DIR));
        FixedNoticeNetwork offline(false);
        lanchou::app::registerAllWindows();
        QVERIFY(lanchou::startup::WebEngineSetup::engine());

        NativeWindowChanges changes;
        qApp->installEventFilter(&changes);
        WindowRegistry::instance().show(WindowId::zhujiemian);
        auto* notice = qobject_cast<gengxinggonggao*>(
            WindowRegistry::instance().show(WindowId::gengxinggonggao));
        QVERIFY(notice);
        QSignalSpy started(notice, &gengxinggonggao::pageStarted);
        QVERIFY(started.wait(60000));
        QObject* page = nullptr;
        for (QObject* o : notice->findChildren<QObject*>())
            if (o->inherits("QWebEnginePage")) page = o;
        QVERIFY(page);
        QSignalSpy loaded(page, SIGNAL(loadFinished(bool)));
        QVERIFY(loaded.wait(60000));
        QCOMPARE(loaded.first().first().toBool(), true);
        // Frames of the page are drawn after it has loaded.
        QTest::qWait(1500);
        // The window keeps the native window it first appeared in: no flicker.
        QCOMPARE(changes.count, 0);
        qApp->removeEventFilter(&changes);

        WindowRegistry::instance().endProgram();
        QCoreApplication::processEvents();
        QCOMPARE(home_.entries(), QStringList());
    }
};

int main(int argc, char* argv[]) {
    PrivateHome home;
    // As the program does: the engine's settings before the application.
    lanchou::startup::WebEngineSetup::prepareProcess(argc, argv);
    QApplication application(argc, argv);
    tst_notice_private test(home);
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_notice_private.moc"
