#include <QApplication>

#include "app/AllWindows.h"
#include "app/Shell.h"
#include "app/WindowRegistry.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // Only the payroll window's Exit button ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    lanchou::Shell::setUp();
    lanchou::registerAllWindows();
    lanchou::WindowRegistry::instance().show(lanchou::WindowId::zhujiemian);
    return QApplication::exec();
}
