/*
 * Checks WindowRegistry's loading rules, using Probe widgets registered as the factories for two
 * window ids. Also checks the shell's twips conversion, its Song font, its icon and Qt's Chinese
 * texts after Shell::setUp. The registry is one shared instance across test functions, so a window
 * left loaded by one test is still there in the next.
 */
#include <QCloseEvent>
#include <QFont>
#include <QFontInfo>
#include <QtTest>

#include "shell/Shell.h"
#include "shell/Twips.h"
#include "shell/WindowRegistry.h"

using lanchou::shell::WindowId;
using lanchou::shell::WindowRegistry;

namespace {

// Incremented by every Probe constructed and by every close event a Probe receives; tests reset
// them just before the step they measure.
int loads = 0;
int closeHandlerRuns = 0;

class Probe : public QWidget {
public:
    Probe() { ++loads; }

protected:
    void closeEvent(QCloseEvent* e) override {
        ++closeHandlerRuns;
        QWidget::closeEvent(e);
    }
};

}  // namespace

class tst_WindowRegistry : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        lanchou::shell::Shell::setUp();
        // Only these two ids get a factory here, which is why hueilv shows as nullptr below.
        WindowRegistry::instance().setFactory(WindowId::fujia, [] { return new Probe; });
        WindowRegistry::instance().setFactory(WindowId::frmAbout, [] { return new Probe; });
    }

    void showingTwiceLoadsOnce() {
        loads = 0;
        auto& r = WindowRegistry::instance();
        QWidget* first = r.show(WindowId::fujia);
        QWidget* second = r.show(WindowId::fujia);
        QCOMPARE(first, second);
        QCOMPARE(loads, 1);
        QVERIFY(first->isVisible());
    }

    void closingUnloadsAndShowLoadsAfresh() {
        auto& r = WindowRegistry::instance();
        loads = 0;
        // This show may return the window left loaded by the previous test without constructing
        // anything, so only the load after closing is counted.
        QPointer<QWidget> w = r.show(WindowId::fujia);
        r.close(WindowId::fujia);
        // close deletes later; flushing deferred deletes is needed before the QPointer can be seen
        // as null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(w.isNull());
        QVERIFY(!r.isLoaded(WindowId::fujia));
        r.show(WindowId::fujia);
        QCOMPARE(loads, 1);
    }

    void endProgramSkipsClosingHandlers() {
        auto& r = WindowRegistry::instance();
        r.show(WindowId::fujia);
        r.show(WindowId::frmAbout);
        closeHandlerRuns = 0;
        r.endProgram();
        QCOMPARE(closeHandlerRuns, 0);
        QVERIFY(!r.isLoaded(WindowId::fujia));
        QVERIFY(!r.isLoaded(WindowId::frmAbout));
    }

    void unknownWindowIsNotShown() {
        QCOMPARE(WindowRegistry::instance().show(WindowId::hueilv), nullptr);
    }

    void twipsBecomeDevicePixelsAt96Dpi() {
        // At 96 DPI a pixel is 15 twips: 9210/15 = 614, 10680/15 = 712, 255/15 = 17, and 2040/15 =
        // 136 for the rect's x.
        QCOMPARE(lanchou::shell::twips(9210), 614);
        QCOMPARE(lanchou::shell::twips(10680), 712);
        QCOMPARE(lanchou::shell::twips(255), 17);
        QCOMPARE(lanchou::shell::twipsRect(2040, 240, 1935, 375), QRect(136, 16, 129, 25));
    }

    void songFontResolvesToASerifCjkFace() {
        const QString family = lanchou::shell::Shell::songFamily();
        QVERIFY2(!family.isEmpty(), "no Song-style CJK face installed");
        QFont f(QStringLiteral("宋体"));
        f.setPointSizeF(10.5);
        QCOMPARE(QFontInfo(f).family(), family);
    }

    void iconIsLoaded() { QVERIFY(!lanchou::shell::Shell::icon().isNull()); }

    void qtsOwnTextsAreChinese() {
        // Standard buttons of Qt's dialogs (the file dialog's among them).
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
    }
};

QTEST_MAIN(tst_WindowRegistry)
#include "tst_windowregistry.moc"
