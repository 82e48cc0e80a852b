// A broken installation without the web engine plug-in still starts, and the
// notice window shows the bundled notice as plain rich text.
#include <QApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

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

// Runs the notice window against an empty temporary program folder and expects the text-browser
// fallback: no web page object, the bundled notice as plain text, and links that do not open.
class tst_NoticeWithoutEngine : public QObject {
    Q_OBJECT

    ScriptedMessageBox box_;
    ScriptedFileDialog dialog_;

private:
    // Declared before folder_ so it exists first; members are built in declaration order, and
    // folder_'s initialiser reads this directory's path.
    QTemporaryDir emptyFolder_;
    ProgramFolderAt folder_{QString(), emptyFolder_.path()};

private slots:
    void initTestCase() {
        lanchou::shell::Shell::setUp();
        lanchou::app::registerAllWindows();
        QVERIFY(emptyFolder_.isValid());
    }

    void noticeShowsTheBundledText() {
        // Registered before the window is shown, because the warning comes while it loads. QtTest
        // fails the test if no message matches, so the warning is both required and kept out of
        // the log.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("web engine .* not available"));
        auto* notice = qobject_cast<gengxinggonggao*>(
            WindowRegistry::instance().show(WindowId::gengxinggonggao));
        QVERIFY(notice);
        QVERIFY(notice->isVisible());
        // The spy is attached after show() returns, so this relies on pageStarted coming later
        // from the event loop, within the two-second wait.
        QSignalSpy started(notice, &gengxinggonggao::pageStarted);
        QVERIFY(started.wait(2000));
        auto* text = qobject_cast<QTextBrowser*>(notice->WebBrowser1());
        QVERIFY(text);
        QCOMPARE(text->objectName(), QStringLiteral("WebBrowser1"));
        QVERIFY(text->isVisible());
        // Without the engine the notice has no page object at all.
        QVERIFY(!notice->page());
        QVERIFY(text->toPlainText().contains(QStringLiteral("2.23.0")));
        QVERIFY(text->toPlainText().contains(QStringLiteral("更新说明")));
        // Links lead nowhere from here.
        QVERIFY(!text->openLinks());
        delete notice;
    }
};

QTEST_MAIN(tst_NoticeWithoutEngine)
#include "tst_notice_without_engine.moc"
