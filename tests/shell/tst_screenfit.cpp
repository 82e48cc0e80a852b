/*
 * Tests how the shell fits windows to the screen. The pure ScreenFit::place arithmetic is checked
 * on table rows. Real windows opened through WindowRegistry are checked against the primary
 * screen's available area. ScreenFit::of gives the fitter attached to a window; its designSize,
 * scrolls and offset say whether the window was shrunk and how far its content is scrolled.
 * Shell::setUp and registerAllWindows must run first, and cleanup ends the program after each
 * test, so every test shows freshly loaded windows.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QWheelEvent>
#include <QtTest>

#include "PrivateHome.h"
#include "ScriptedFileDialog.h"
#include "ScriptedMessageBox.h"
#include "app/AllWindows.h"
#include "shell/ScreenFit.h"
#include "shell/Shell.h"
#include "shell/Twips.h"
#include "shell/WindowRegistry.h"

using lanchou::shell::ScreenFit;
using lanchou::shell::WindowId;
using lanchou::shell::WindowRegistry;

// Run on the ordinary offscreen screen and again on small and high-DPI
// screens (see CMakeLists.txt): every window lies inside the available
// area, and every control of the payroll window can be reached.
class tst_screenfit : public QObject {
    Q_OBJECT

    ScriptedMessageBox box_;
    ScriptedFileDialog dialog_;

public:
    explicit tst_screenfit(const PrivateHome&) {}

private:
    QRect available() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
    // Returns the window's client rect minus the fitter's scroll bars, which are found by their
    // object names; a hidden bar takes no room. For a 600-wide window whose vertical bar sits at x
    // 583, the area ends at x 582.
    static QRect visibleArea(QWidget* window) {
        ScreenFit* fit = ScreenFit::of(window);
        QRect area = window->rect();
        for (const char* name : {"ScreenFitVertical", "ScreenFitHorizontal"}) {
            auto* bar = window->findChild<QScrollBar*>(QLatin1String(name));
            if (bar && bar->isVisible()) {
                if (bar->orientation() == Qt::Vertical)
                    area.setRight(bar->x() - 1);
                else
                    area.setBottom(bar->y() - 1);
            }
        }
        Q_UNUSED(fit);
        return area;
    }

private slots:
    void initTestCase() {
        lanchou::shell::Shell::setUp();
        lanchou::app::registerAllWindows();
        // Printed so the log shows the screen size of this run, since some tests below branch or
        // skip on it.
        qInfo("available area %dx%d", available().width(), available().height());
    }
    // Ends the program so no window stays loaded into the next test, which then shows a fresh one.
    void cleanup() { WindowRegistry::instance().endProgram(); }

    // Rows give the outer frame size, the screen, its available part and the expected frame rect.
    // In the first row, (1280-614)/2 = 333 and (1024-712)/2 = 156, centred on the whole screen.
    void place_data() {
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("placed");
        QTest::newRow("fits: centred on the screen")
            << QSize(614, 712) << QRect(0, 0, 1280, 1024) << QRect(0, 0, 1280, 1024)
            << QRect(333, 156, 614, 712);
        QTest::newRow("centred, already clear of a top panel")
            << QSize(614, 712) << QRect(0, 0, 1366, 768) << QRect(0, 27, 1366, 741)
            << QRect(376, 28, 614, 712);
        // Centred at y (768-712)/2 = 28, the bottom would be 740, past the available bottom of
        // 728, so the window moves up to 728-712 = 16.
        QTest::newRow("moved up off a bottom panel")
            << QSize(614, 712) << QRect(0, 0, 1024, 768) << QRect(0, 0, 1024, 728)
            << QRect(205, 16, 614, 712);
        // Centred at y 34, the window would lie under the panel that ends at 60, so it moves down
        // to 60; 60+700 = 760 still fits above the available bottom of 768.
        QTest::newRow("moved down off a top panel")
            << QSize(400, 700) << QRect(0, 0, 1024, 768) << QRect(0, 60, 1024, 708)
            << QRect(312, 60, 400, 700);
        // The height of 712 is cut to the 512 available and y is set to 0; the width still fits,
        // so x stays centred at (640-614)/2 = 13.
        QTest::newRow("too tall: the whole available height")
            << QSize(614, 712) << QRect(0, 0, 640, 512) << QRect(0, 0, 640, 512)
            << QRect(13, 0, 614, 512);
        QTest::newRow("too large both ways") << QSize(900, 900) << QRect(0, 0, 800, 600)
                                             << QRect(0, 30, 800, 570) << QRect(0, 30, 800, 570);
        // Centring is relative to the screen's own origin: x = 1280 + (1024-388)/2 = 1598, and y =
        // (768-131)/2 = 318 with the half dropped.
        QTest::newRow("second screen") << QSize(388, 131) << QRect(1280, 0, 1024, 768)
                                       << QRect(1280, 0, 1024, 768) << QRect(1598, 318, 388, 131);
    }
    void place() {
        QFETCH(QSize, outer);
        QFETCH(QRect, screen);
        QFETCH(QRect, available);
        QFETCH(QRect, placed);
        QCOMPARE(ScreenFit::place(outer, screen, available), placed);
    }

    void windowsLieInsideTheAvailableArea_data() {
        QTest::addColumn<int>("id");
        QTest::newRow("payroll") << int(WindowId::zhujiemian);
        QTest::newRow("converter") << int(WindowId::hueilv);
        QTest::newRow("extras") << int(WindowId::fujia);
        QTest::newRow("about") << int(WindowId::frmAbout);
    }
    void windowsLieInsideTheAvailableArea() {
        QFETCH(int, id);
        QWidget* window = WindowRegistry::instance().show(WindowId(id));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY2(available().contains(window->frameGeometry()),
                 qPrintable(QStringLiteral("%1 at %2,%3 %4x%5")
                                .arg(window->objectName())
                                .arg(window->x())
                                .arg(window->y())
                                .arg(window->width())
                                .arg(window->height())));
        ScreenFit* fit = ScreenFit::of(window);
        QVERIFY(fit);
        // It scrolls exactly when its designed size does not fit.
        const bool fits = available().size().expandedTo(fit->designSize()) == available().size();
        QCOMPARE(fit->scrolls(), !fits);
        if (fits) QCOMPARE(window->size(), fit->designSize());
    }

    // Tab reaches every field and button, and each one it reaches is in view.
    void everyPayrollControlCanBeReached() {
        QWidget* window = WindowRegistry::instance().show(WindowId::zhujiemian);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QStringList names;
        for (int n = 1; n <= 21; ++n) names << QStringLiteral("Text%1").arg(n);
        for (int n = 1; n <= 7; ++n) names << QStringLiteral("Command%1").arg(n);
        for (const QString& name : names) {
            auto* control = window->findChild<QWidget*>(name);
            // Focus is given with the Tab reason, as the Tab key would give it, and pending events
            // run before the control's place is compared with the part of the window not under a
            // scroll bar.
            control->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            const QRect where(control->mapTo(window, QPoint(0, 0)), control->size());
            QVERIFY2(visibleArea(window).contains(where), qPrintable(name));
        }
    }

    // Moved to a screen too small for it, the window is fitted to that screen
    // and scrolls; back on a large one, it is whole again.
    void followsItsScreen() {
        const QList<QScreen*> screens = QGuiApplication::screens();
        if (screens.size() < 2) QSKIP("needs two screens (the two-screen run)");
        QWidget* window = WindowRegistry::instance().show(WindowId::zhujiemian);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        ScreenFit* fit = ScreenFit::of(window);
        QVERIFY(!fit->scrolls());

        // The second screen of the two-screen run is the small one; QTRY waits for the
        // asynchronous move and refit.
        window->windowHandle()->setScreen(screens.at(1));
        QTRY_VERIFY(screens.at(1)->availableGeometry().contains(window->frameGeometry()));
        QVERIFY(fit->scrolls());

        window->windowHandle()->setScreen(screens.at(0));
        QTRY_VERIFY(!fit->scrolls());
        QCOMPARE(window->size(), fit->designSize());
        QVERIFY(screens.at(0)->availableGeometry().contains(window->frameGeometry()));
        auto* first = window->findChild<QWidget*>(QStringLiteral("Frame1"));
        // Back on the large screen the scroll offset is gone, so Frame1 is again at its designed
        // spot of 120,1680 twips.
        QCOMPARE(first->pos(), lanchou::shell::twipsPoint(120, 1680));
    }

    // The wheel brings the bottom of the window, the status bar, into view.
    void wheelScrollsToTheBottom() {
        QWidget* window = WindowRegistry::instance().show(WindowId::zhujiemian);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        ScreenFit* fit = ScreenFit::of(window);
        if (!fit->scrolls()) QSKIP("the payroll window fits this screen");
        auto* bar = window->findChild<QStatusBar*>(QStringLiteral("StatusBar1"));
        // A turn that no control used reaches the window itself (Qt passes
        // only the mouse's own wheel events on to the parents).
        for (int turn = 0; turn < 40; ++turn) {
            // Each event is one notch downward (-120) at a point near the top-left corner, sent
            // straight to the window; forty of them are sent so the scroll reaches its end.
            const QPointF at(5, 5);
            QWheelEvent wheel(at, window->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(window, &wheel);
        }
        QVERIFY(fit->offset().y() > 0);
        const QRect where(bar->mapTo(window, QPoint(0, 0)), bar->size());
        QVERIFY(visibleArea(window).contains(where));
    }
};

LANCHOU_TEST_MAIN_WITH_PRIVATE_HOME(tst_screenfit)
#include "tst_screenfit.moc"
