// Shows one of the program's windows on its own and keeps it open, so that
// window-shots.sh can take a screenshot of it.
// Usage: window_show NAME [--longest]
//   NAME       zhujiemian, hueilv, fujia or frmAbout
//   --longest  the payroll window's results hold the longest amounts:
//              eight characters in the narrow fields, and one amount too
//              long for its field, which is drawn smaller.
#include <QApplication>
#include <QLabel>
#include <cstdio>
#include <cstring>

#include "ProgramFolderAt.h"
#include "app/AllWindows.h"
#include "shell/Shell.h"
#include "shell/WindowRegistry.h"

namespace {

struct Shown {
    const char* name;
    lanchou::shell::WindowId id;
};

constexpr Shown kWindows[] = {
    {"zhujiemian", lanchou::shell::WindowId::zhujiemian},
    {"hueilv", lanchou::shell::WindowId::hueilv},
    {"fujia", lanchou::shell::WindowId::fujia},
    {"frmAbout", lanchou::shell::WindowId::frmAbout},
};

// Label34 .. Label45.
constexpr const char* kLongest[] = {
    "93750000", "11034.48",    "-1234.56",    "11034.48",    "-1234.56",     "93750000",
    "88888888", "93750000.00", "-1234567.89", "88888888.88", "123456789.01", "9999999999999.99",
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    lanchou::shell::Shell::setUp();
    ProgramFolderAt folder(QStringLiteral(LANCHOU_APP_DIR));
    lanchou::app::registerAllWindows();

    const char* name = argc > 1 ? argv[1] : "zhujiemian";
    const Shown* shown = nullptr;
    for (const Shown& w : kWindows)
        if (std::strcmp(w.name, name) == 0) shown = &w;
    if (!shown) {
        std::fprintf(stderr, "window_show: unknown window %s\n", name);
        return 2;
    }
    QWidget* window = lanchou::shell::WindowRegistry::instance().show(shown->id);
    if (argc > 2 && std::strcmp(argv[2], "--longest") == 0) {
        for (int n = 34; n <= 45; ++n)
            if (auto* label = window->findChild<QLabel*>(QStringLiteral("Label%1").arg(n)))
                label->setText(QString::fromLatin1(kLongest[n - 34]));
    }
    return QApplication::exec();
}
