// Runs the program's start-up (the same set-up as main.cpp) and prints when
// each step happened, for measure_startup.sh. Times are in milliseconds.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <ctime>
#include <optional>

#include "ProgramFolderAt.h"
#include "app/AllWindows.h"
#include "shell/Shell.h"
#include "shell/WindowRegistry.h"
#include "startup/WebEngineSetup.h"
#include "startup/gengxinggonggao.h"
#include "startup/huanying.h"

using lanchou::shell::WindowId;
using lanchou::shell::WindowRegistry;
using lanchou::startup::gengxinggonggao;
using lanchou::startup::huanying;

namespace {

// Wall-clock milliseconds since the epoch, the same clock as the launch time the script can pass
// in, so the two can be subtracted.
double realtimeMs() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// An event filter on the whole application that stamps each milestone at its first occurrence. -1
// marks one not yet seen, and report prints differences between them.
class Probe : public QObject {
    Q_OBJECT

public:
    double launchMs = 0;  // wall clock when the script started the process
    double mainEntered = -1, appMade = -1, splashLoaded = -1;
    double splashPainted = -1, tick = -1, payrollShown = -1, payrollPainted = -1;
    double noticeShown = -1, pageStarted = -1, pageLoaded = -1;
    double longestStall = 0, stallEnd = -1;
    double longestSplashStall = 0;  // behind the splash, before the tick
    // A 1 ms precise timer on the UI thread: any gap between beats well over 1 ms is time the
    // thread spent busy elsewhere.
    QTimer heartbeat;
    double lastBeat = -1;

    Probe() {
        heartbeat.setTimerType(Qt::PreciseTimer);
        heartbeat.setInterval(1);
        connect(&heartbeat, &QTimer::timeout, this, [this] {
            const double now = realtimeMs();
            // Stalls before the tick are the web engine warming up behind
            // the splash; from shortly before it, the tick's own work.
            if (lastBeat >= 0 && tick < 0 && now - lastBeat > longestSplashStall)
                longestSplashStall = now - lastBeat;
            // Only counts once the tick is known, and only gaps that began no earlier than 300 ms
            // before it. With the tick at 1000, a gap from 800 to 1200 counts, since 800 >= 700.
            // stallEnd keeps when the longest one ended.
            if (lastBeat >= 0 && lastBeat >= tick - 300 && tick >= 0 &&
                now - lastBeat > longestStall) {
                longestStall = now - lastBeat;
                stallEnd = now;
            }
            lastBeat = now;
        });
    }

    bool eventFilter(QObject* o, QEvent* e) override {
        auto& r = WindowRegistry::instance();
        const double now = realtimeMs();
        // If the registry yields no splash yet, the splash checks are skipped for this event.
        if (auto* splash = r.windowAs<huanying>(WindowId::huanying)) {
            if (e->type() == QEvent::Paint && o == splash && splashPainted < 0) {
                splashPainted = now;
                // Watch the user-interface thread from now on.
                lastBeat = now;
                heartbeat.start();
            }
            // The first timer event aimed at the splash's Timer1 is the tick from which the splash
            // opens the other windows.
            if (e->type() == QEvent::Timer && o == splash->Timer1() && tick < 0) tick = now;
        }
        QWidget* payroll = r.window(WindowId::zhujiemian);
        if (payroll && o == payroll) {
            if (e->type() == QEvent::Show && payrollShown < 0) payrollShown = now;
            if (e->type() == QEvent::Paint && payrollPainted < 0) payrollPainted = now;
        }
        auto* notice = r.windowAs<gengxinggonggao>(WindowId::gengxinggonggao);
        if (notice && o == notice && e->type() == QEvent::Show && noticeShown < 0) {
            noticeShown = now;
            // Hooked on the notice's first Show, since its signals can only be connected once it
            // exists. The string-based connect to loadFinished needs no web-engine type.
            connect(notice, &gengxinggonggao::pageStarted, this, [this, notice] {
                pageStarted = realtimeMs();
                // Like the program, the probe does not link the web engine.
                if (notice->page())
                    connect(notice->page(), SIGNAL(loadFinished(bool)), this, SLOT(pageFinished()));
            });
        }
        // Returning false lets every event reach its target; the probe only watches.
        return false;
    }

public slots:
    void pageFinished() {
        // Only the first finished load is kept.
        if (pageLoaded < 0) pageLoaded = realtimeMs();
    }

public:
    void report() const {
        // Times after the tick are relative to it; if either end is missing the line prints -1.
        auto after = [this](double t) { return t < 0 || tick < 0 ? -1.0 : t - tick; };
        std::printf("launch_to_main_ms %.1f\n", mainEntered - launchMs);
        std::printf("launch_to_application_made_ms %.1f\n", appMade - launchMs);
        std::printf("launch_to_splash_shown_ms %.1f\n", splashLoaded - launchMs);
        std::printf("launch_to_splash_painted_ms %.1f\n", splashPainted - launchMs);
        std::printf("launch_to_tick_ms %.1f\n", tick - launchMs);
        std::printf("tick_to_payroll_shown_ms %.1f\n", after(payrollShown));
        std::printf("tick_to_payroll_painted_ms %.1f\n", after(payrollPainted));
        std::printf("tick_to_notice_shown_ms %.1f\n", after(noticeShown));
        std::printf("tick_to_page_started_ms %.1f\n", after(pageStarted));
        std::printf("tick_to_page_loaded_ms %.1f\n", after(pageLoaded));
        std::printf("longest_ui_stall_ms %.1f\n", longestStall);
        std::printf("longest_splash_stall_ms %.1f\n", longestSplashStall);
        std::printf("stall_ended_after_tick_ms %.1f\n", after(stallEnd));
        std::fflush(stdout);
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    // The script can pass its launch time in nanoseconds through the environment. Without it,
    // launch is taken at entry to main, so launch_to_main comes out near zero.
    const double launch = qEnvironmentVariableIsSet("LANCHOU_PROBE_LAUNCH_NS")
                              ? qgetenv("LANCHOU_PROBE_LAUNCH_NS").toDouble() / 1e6
                              : realtimeMs();
    const double entered = realtimeMs();
    // Same order as main.cpp: the web engine is prepared before the application object is made.
    lanchou::startup::WebEngineSetup::prepareProcess(argc, argv);
    QApplication application(argc, argv);
    const double made = realtimeMs();
    QApplication::setQuitOnLastWindowClosed(false);
    std::optional<ProgramFolderAt> folder;
#ifdef LANCHOU_APP_DIR
    // The pictures and the web engine plug-in lie beside the program.
    folder.emplace(QStringLiteral(LANCHOU_APP_DIR), QStringLiteral(LANCHOU_APP_DIR));
#endif
    Probe probe;
    probe.launchMs = launch;
    probe.mainEntered = entered;
    probe.appMade = made;
    // Installed on the application before any window exists, so it sees events for every object
    // from the splash's first paint on.
    application.installEventFilter(&probe);
    lanchou::shell::Shell::setUp();
    lanchou::app::registerAllWindows();
    WindowRegistry::instance().show(WindowId::huanying);
    // Taken after show returns, so it includes building the splash.
    probe.splashLoaded = realtimeMs();
    // Two seconds after the tick everything has settled.
    QTimer::singleShot(4700, [&probe] {
        probe.heartbeat.stop();
        probe.report();
        WindowRegistry::instance().endProgram();
    });
    return QApplication::exec();
}

#include "StartupProbe.moc"
