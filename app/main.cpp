#include <QApplication>

#include "app/AllWindows.h"
#include "platform/InstanceGuard.h"
#include "shell/Shell.h"
#include "shell/WindowRegistry.h"
#include "startup/WebEngineSetup.h"

int main(int argc, char* argv[]) {
    // The web engine reads its settings when the application object is made.
    lanchou::startup::WebEngineSetup::prepareProcess(argc, argv);
    QApplication application(argc, argv);
    // Only the payroll window's Exit button ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    lanchou::shell::Shell::setUp();
    // Held until the program ends, so a later copy can tell it is not alone.
    lanchou::platform::InstanceGuard::acquire();
    lanchou::app::registerAllWindows();
    // The splash opens everything else from its timer.
    lanchou::shell::WindowRegistry::instance().show(lanchou::shell::WindowId::huanying);
    return QApplication::exec();
}
