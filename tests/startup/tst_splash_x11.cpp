#include <xcb/xcb.h>

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FixedNoticeNetwork.h"
#include "PrivateHome.h"
#include "ProgramFolderAt.h"
#include "ScriptedFileDialog.h"
#include "ScriptedMessageBox.h"
#include "app/AllWindows.h"
#include "shell/Shell.h"
#include "shell/WindowRegistry.h"
#include "startup/WebEngineSetup.h"
#include "startup/huanying.h"

using lanchou::shell::WindowId;
using lanchou::shell::WindowRegistry;
using lanchou::startup::huanying;

// The start-up windows as a window manager sees them: another X11 client on
// a private X display (see CMakeLists.txt) reads their hints and, as a window
// manager does for its close button or Alt+F4, asks the splash to close.
class tst_splash_x11 : public QObject {
    Q_OBJECT

    ScriptedMessageBox box_;
    ScriptedFileDialog dialog_;
    ProgramFolderAt folder_{QStringLiteral(LANCHOU_APP_DIR), QStringLiteral(LANCHOU_APP_DIR)};
    FixedNoticeNetwork offline_{false};
    xcb_connection_t* wm_ = nullptr;

    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
            wm_, xcb_intern_atom(wm_, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    }
    std::vector<std::uint32_t> property(QWidget* w, const char* name, xcb_atom_t type) {
        std::vector<std::uint32_t> values;
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            wm_, xcb_get_property(wm_, 0, xcb_window_t(w->winId()), atom(name), type, 0, 64),
            nullptr);
        if (r && r->format == 32 && r->type == type) {
            const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(r));
            values.assign(data, data + xcb_get_property_value_length(r) / 4);
        }
        std::free(r);
        return values;
    }
    std::vector<std::uint32_t> motifHints(QWidget* w) {
        return property(w, "_MOTIF_WM_HINTS", atom("_MOTIF_WM_HINTS"));
    }
    bool has(const std::vector<std::uint32_t>& atoms, const char* name) {
        return std::find(atoms.begin(), atoms.end(), atom(name)) != atoms.end();
    }
    void sync() { std::free(xcb_get_input_focus_reply(wm_, xcb_get_input_focus(wm_), nullptr)); }

    huanying* showSplash() {
        auto* splash = qobject_cast<huanying*>(WindowRegistry::instance().show(WindowId::huanying));
        if (splash && !QTest::qWaitForWindowExposed(splash)) return nullptr;
        return splash;
    }

private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X display (ctest runs it under xvfb-run)");
        wm_ = xcb_connect(nullptr, nullptr);
        QVERIFY(!xcb_connection_has_error(wm_));
        lanchou::shell::Shell::setUp();
        lanchou::app::registerAllWindows();
    }
    void cleanupTestCase() {
        if (wm_) xcb_disconnect(wm_);
    }
    void cleanup() {
        for (int i = 0; i < lanchou::shell::kWindowCount; ++i)
            delete WindowRegistry::instance().window(static_cast<WindowId>(i));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The splash asks for no frame as the payroll and notice windows do; its
    // window type stays that of a splash.
    void everyStartWindowAsksForNoFrame() {
        QPointer<huanying> splash = showSplash();
        QVERIFY(splash);
        const std::vector<std::uint32_t> splashHints = motifHints(splash);
        QCOMPARE(splashHints.size(), std::size_t(5));
        QVERIFY(splashHints[0] & 2u);  // decorations given...
        QCOMPARE(splashHints[2], 0u);  // ...and there are none
        QVERIFY(has(property(splash, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM),
                    "_NET_WM_WINDOW_TYPE_SPLASH"));
        QVERIFY(
            has(property(splash, "_NET_WM_STATE", XCB_ATOM_ATOM), "_NET_WM_STATE_SKIP_TASKBAR"));

        splash->Timer1_Timer();
        auto& registry = WindowRegistry::instance();
        for (WindowId id : {WindowId::zhujiemian, WindowId::gengxinggonggao}) {
            QWidget* w = registry.window(id);
            QVERIFY(w && QTest::qWaitForWindowExposed(w));
            QCOMPARE(motifHints(w), splashHints);
        }
        QTRY_VERIFY(splash.isNull());
    }

    // What a window manager does to a splash it will not leave alone: the
    // close request (WM_DELETE_WINDOW), or taking it off the screen. The tick
    // still opens the payroll and notice windows and ends the splash.
    void windowManagerInterferesBeforeTheTick_data() {
        QTest::addColumn<bool>("closeRequest");
        QTest::addRow("close request") << true;
        QTest::addRow("unmapped by the window manager") << false;
    }
    void windowManagerInterferesBeforeTheTick() {
        QFETCH(bool, closeRequest);
        QPointer<huanying> splash = showSplash();
        QVERIFY(splash);
        const auto window = xcb_window_t(splash->winId());
        if (closeRequest) {
            // The protocol a window manager checks before it may ask.
            QVERIFY(has(property(splash, "WM_PROTOCOLS", XCB_ATOM_ATOM), "WM_DELETE_WINDOW"));
            xcb_client_message_event_t message{};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = window;
            message.type = atom("WM_PROTOCOLS");
            message.data.data32[0] = atom("WM_DELETE_WINDOW");
            message.data.data32[1] = XCB_CURRENT_TIME;
            xcb_send_event(wm_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char*>(&message));
        } else {
            xcb_unmap_window(wm_, window);
        }
        sync();
        QTest::qWait(300);
        QVERIFY(splash);
        // Refused: the wait is not cut short.
        if (closeRequest) QVERIFY(splash->isVisible());
        QVERIFY(splash->Timer1()->isActive());
        auto& registry = WindowRegistry::instance();
        QVERIFY(!registry.isLoaded(WindowId::zhujiemian));

        splash->Timer1()->start(50);  // not the full 2.7 s
        QTRY_VERIFY(splash.isNull());
        for (WindowId id : {WindowId::zhujiemian, WindowId::gengxinggonggao}) {
            QWidget* w = registry.window(id);
            QVERIFY(w && w->isVisible());
            QVERIFY(QTest::qWaitForWindowExposed(w));
        }
    }
};

int main(int argc, char* argv[]) {
    PrivateHome home;
    // As the program does: the engine's settings before the application.
    lanchou::startup::WebEngineSetup::prepareProcess(argc, argv);
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    tst_splash_x11 test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_splash_x11.moc"
