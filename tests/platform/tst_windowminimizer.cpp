#include <xcb/xcb.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QtTest>
#include <cstdlib>
#include <cstring>

#include "PrivateHome.h"
#include "platform/ProgramLauncher.h"

using lanchou::platform::ProgramLauncher;
using lanchou::platform::SystemProgramLauncher;

// A calculator started minimised on X11: the test stands in for the window
// manager (it takes the root window's substructure redirect, as a window
// manager does, and maps what asks to be mapped) and waits for the request
// to iconify the started program's window. Run on a private X display.
class tst_windowminimizer : public QObject {
    Q_OBJECT

public:
    explicit tst_windowminimizer(const PrivateHome&) {}

private:
    xcb_connection_t* wm_ = nullptr;
    xcb_window_t root_ = 0;

    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
            wm_, xcb_intern_atom(wm_, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    }
    // Reads one CARDINAL of _NET_WM_PID; anything other than exactly 4 bytes gives 0.
    uint32_t pidOf(xcb_window_t w) {
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            wm_, xcb_get_property(wm_, 0, w, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 0, 1),
            nullptr);
        uint32_t pid = 0;
        if (r && xcb_get_property_value_length(r) == 4)
            pid = *static_cast<const uint32_t*>(xcb_get_property_value(r));
        std::free(r);
        return pid;
    }

    // Handles the display's events as a window manager would, for a while;
    // returns the window that was asked to be iconified, or 0.
    xcb_window_t serveUntilIconifyRequest(int limitMs) {
        const xcb_atom_t changeState = atom("WM_CHANGE_STATE");
        QElapsedTimer clock;
        clock.start();
        // Each pass runs Qt's events so the launcher can follow its child, drains every pending X
        // event, then sleeps 10 ms.
        while (clock.elapsed() < limitMs) {
            QCoreApplication::processEvents();
            while (xcb_generic_event_t* e = xcb_poll_for_event(wm_)) {
                // The top bit marks events sent by a client with SendEvent; masking it keeps such
                // events, like the iconify ClientMessage, recognisable.
                const uint8_t type = e->response_type & 0x7f;
                // Under substructure redirect a map is only a request, and the window stays
                // unmapped unless this connection maps it.
                if (type == XCB_MAP_REQUEST) {
                    xcb_map_window(wm_, reinterpret_cast<xcb_map_request_event_t*>(e)->window);
                    xcb_flush(wm_);
                } else if (type == XCB_CONFIGURE_REQUEST) {
                    auto* c = reinterpret_cast<xcb_configure_request_event_t*>(e);
                    // Only the requested width and height are applied; position and the other
                    // request fields are ignored.
                    const uint32_t values[] = {uint32_t(c->width), uint32_t(c->height)};
                    xcb_configure_window(
                        wm_, c->window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
                    xcb_flush(wm_);
                } else if (type == XCB_CLIENT_MESSAGE) {
                    auto* m = reinterpret_cast<xcb_client_message_event_t*>(e);
                    // 3 is ICCCM's IconicState, the value WM_CHANGE_STATE carries to ask for
                    // iconifying.
                    if (m->type == changeState && m->data.data32[0] == 3) {
                        const xcb_window_t w = m->window;
                        std::free(e);
                        return w;
                    }
                }
                std::free(e);
            }
            QTest::qSleep(10);
        }
        return 0;
    }

private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X display (ctest runs it under xvfb-run)");
        wm_ = xcb_connect(nullptr, nullptr);
        QVERIFY(!xcb_connection_has_error(wm_));
        root_ = xcb_setup_roots_iterator(xcb_get_setup(wm_)).data->root;
        // Only one client may select substructure redirect on the root, so this checked request
        // fails if a window manager already holds it.
        const uint32_t mask =
            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_generic_error_t* error = xcb_request_check(
            wm_, xcb_change_window_attributes_checked(wm_, root_, XCB_CW_EVENT_MASK, &mask));
        QVERIFY2(!error, "another window manager runs on this display");
    }
    void cleanupTestCase() {
        if (wm_) xcb_disconnect(wm_);
    }

    void startedMinimisedWindowIsIconified() {
        SystemProgramLauncher launcher;
        QVERIFY(launcher.start(QCoreApplication::applicationFilePath(),
                               {QStringLiteral("--stand-in-calculator")},
                               ProgramLauncher::Show::Minimized));
        const xcb_window_t asked = serveUntilIconifyRequest(20000);
        QVERIFY(asked != 0);
        QVERIFY(pidOf(asked) != 0);
        // The window must belong to the started child, not to this test process.
        QVERIFY(pidOf(asked) != uint32_t(QCoreApplication::applicationPid()));
        xcb_kill_client(wm_, asked);
        xcb_flush(wm_);
        QTRY_COMPARE_WITH_TIMEOUT(SystemProgramLauncher::running(), 0, 10000);
    }

    void normalStartIsLeftAlone() {
        SystemProgramLauncher launcher;
        QVERIFY(
            launcher.start(QCoreApplication::applicationFilePath(),
                           {QStringLiteral("--stand-in-calculator"), QStringLiteral("--quit-soon")},
                           ProgramLauncher::Show::Normal));
        QCOMPARE(serveUntilIconifyRequest(3000), xcb_window_t(0));
        QTRY_COMPARE_WITH_TIMEOUT(SystemProgramLauncher::running(), 0, 10000);
    }
};

int main(int argc, char* argv[]) {
    if (argc > 1 && std::strcmp(argv[1], "--stand-in-calculator") == 0) {
        // A program with one ordinary window, as a calculator has.
        QApplication application(argc, argv);
        QWidget window;
        window.setWindowTitle(QStringLiteral("stand-in calculator"));
        window.resize(200, 150);
        window.show();
        if (argc > 2) QTimer::singleShot(1500, &application, &QCoreApplication::quit);
        return application.exec();
    }
    PrivateHome home;
    QApplication application(argc, argv);
    tst_windowminimizer test(home);
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowminimizer.moc"
