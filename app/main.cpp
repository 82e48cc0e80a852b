#include <QApplication>

#include "app/AllWindows.h"
#include "app/Shell.h"
#include "app/WindowRegistry.h"
#include "platform/InstanceGuard.h"
#include "startup/WebEngineSetup.h"

int main(int argc, char* argv[]) {
    // The web engine reads its settings when the application object is made.
    lanchou::WebEngineSetup::prepareProcess(argc, argv);
    QApplication application(argc, argv);
    // Only the payroll window's Exit button ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    lanchou::Shell::setUp();
    // Held until the program ends, so a later copy can tell it is not alone.
    lanchou::InstanceGuard::acquire();
    lanchou::registerAllWindows();
    // The splash opens everything else from its timer.
    lanchou::WindowRegistry::instance().show(lanchou::WindowId::huanying);
    return QApplication::exec();
}
