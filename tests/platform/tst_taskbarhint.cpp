/*
 * Checks TaskbarHint through an xcb connection of the test's own, which reads and writes
 * _NET_WM_STATE directly. skipTaskbar must append the skip-taskbar and skip-pager atoms to the
 * states already there without duplicates. skipsTaskbar must look only for skip-taskbar, and
 * window id 0 must be a no-op. The tests skip unless Qt runs on xcb.
 */
#include <xcb/xcb.h>

#include <QApplication>
#include <QWidget>
#include <QtTest>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "PrivateHome.h"
#include "platform/TaskbarHint.h"

using lanchou::platform::TaskbarHint;

// The "skip taskbar" states as another X11 client sees them on the window,
// on a private X display.
class tst_taskbarhint : public QObject {
    Q_OBJECT

public:
    explicit tst_taskbarhint(const PrivateHome&) {}

private:
    xcb_connection_t* other_ = nullptr;

    // Interns the atom, creating it if absent because only_if_exists is 0; a failed reply gives
    // XCB_ATOM_NONE.
    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
            other_, xcb_intern_atom(other_, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    }
    std::vector<xcb_atom_t> states(WId window) {
        std::vector<xcb_atom_t> found;
        // Reads up to 64 32-bit units; the value length is in bytes, so it is divided by 4 to
        // count atoms.
        xcb_get_property_reply_t* r =
            xcb_get_property_reply(other_,
                                   xcb_get_property(other_, 0, xcb_window_t(window),
                                                    atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 64),
                                   nullptr);
        // A property that does not exist comes back with format 0, which leaves the list empty.
        if (r && r->format == 32) {
            const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(r));
            found.assign(data, data + xcb_get_property_value_length(r) / 4);
        }
        std::free(r);
        return found;
    }
    void setStates(WId window, const std::vector<xcb_atom_t>& atoms) {
        xcb_change_property(other_, XCB_PROP_MODE_REPLACE, xcb_window_t(window),
                            atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32, uint32_t(atoms.size()),
                            atoms.data());
        // Waits for the server so TaskbarHint, on Qt's own connection, sees the change.
        sync();
    }
    // Waits until the server has handled everything sent on our connection.
    void sync() {
        // A round trip: the reply to GetInputFocus cannot arrive before the earlier requests on
        // this connection have been handled.
        std::free(xcb_get_input_focus_reply(other_, xcb_get_input_focus(other_), nullptr));
    }

private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X display (ctest runs it under xvfb-run)");
        other_ = xcb_connect(nullptr, nullptr);
        QVERIFY(!xcb_connection_has_error(other_));
    }
    void cleanupTestCase() {
        if (other_) xcb_disconnect(other_);
    }

    // States already on the window stay, and marking twice adds nothing twice.
    void addsTheSkipStatesToThoseThere() {
        QWidget window;
        const WId id = window.winId();
        QVERIFY(!TaskbarHint::skipsTaskbar(id));
        setStates(id, {atom("_NET_WM_STATE_ABOVE")});
        TaskbarHint::skipTaskbar(id);
        TaskbarHint::skipTaskbar(id);
        sync();
        // ABOVE stays first, and each skip atom follows once in this order even after two calls.
        const std::vector<xcb_atom_t> expected{atom("_NET_WM_STATE_ABOVE"),
                                               atom("_NET_WM_STATE_SKIP_TASKBAR"),
                                               atom("_NET_WM_STATE_SKIP_PAGER")};
        QCOMPARE(states(id), expected);
        QVERIFY(TaskbarHint::skipsTaskbar(id));
    }

    void aWindowWithoutTheStateIsNotMarked() {
        QWidget window;
        const WId id = window.winId();
        // Only skip-pager is set, and that alone must not count as skipping the taskbar.
        setStates(id, {atom("_NET_WM_STATE_SKIP_PAGER")});
        QVERIFY(!TaskbarHint::skipsTaskbar(id));
        TaskbarHint::skipTaskbar(0);  // no native window yet: nothing to do
        QVERIFY(!TaskbarHint::skipsTaskbar(0));
    }
};

int main(int argc, char* argv[]) {
    PrivateHome home;
    QApplication application(argc, argv);
    tst_taskbarhint test(home);
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_taskbarhint.moc"
