// Opens the payroll window on its own, the way the program shows it after
// the splash, so that measure_window.sh can time it, weigh it and watch its
// idle CPU without the web engine of the start-up windows.
// Usage: payroll_window_probe [folder holding image/label.dll] [start ms]
// Given the time (ms since the epoch) just before it was started, it prints
// "painted N cpu C" once the window has first been drawn, N ms after that
// time, having used C ms of processor time (the figure that a busy machine
// does not stretch).
#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <cstdio>
#include <optional>

#include <sys/resource.h>

#include "ProgramFolderAt.h"
#include "payroll/zhujiemian.h"
#include "shell/Shell.h"
#include "shell/WindowRegistry.h"

using lanchou::payroll::zhujiemian;

namespace {

class FirstPaint : public QObject {
public:
    explicit FirstPaint(qint64 startMs) : startMs_(startMs) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            const long cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000 +
                               (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
            std::printf("painted %lld cpu %ld\n", QDateTime::currentMSecsSinceEpoch() - startMs_,
                        cpuMs);
            std::fflush(stdout);
            watched->removeEventFilter(this);
        }
        return false;
    }

private:
    qint64 startMs_;
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    lanchou::shell::Shell::setUp();
    std::optional<ProgramFolderAt> folder;
    if (argc > 1) folder.emplace(QString::fromLocal8Bit(argv[1]));
    auto& registry = lanchou::shell::WindowRegistry::instance();
    registry.setFactory(lanchou::shell::WindowId::zhujiemian, [] { return new zhujiemian; });
    QWidget* window = registry.load(lanchou::shell::WindowId::zhujiemian);
    FirstPaint firstPaint(argc > 2 ? QByteArray(argv[2]).toLongLong() : 0);
    if (argc > 2) window->installEventFilter(&firstPaint);
    registry.show(lanchou::shell::WindowId::zhujiemian);
    return QApplication::exec();
}
