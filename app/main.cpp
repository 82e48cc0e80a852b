#include <QApplication>

#include "app/AllWindows.h"
#include "app/CommandLine.h"
#include "app/SelfCheck.h"
#include "platform/InstanceGuard.h"
#include "platform/WindowSystemChoice.h"
#include "shell/Shell.h"
#include "shell/WindowRegistry.h"
#include "startup/WebEngineSetup.h"

int main(int argc, char* argv[]) {
    // Help and version need no window system: answered before one is opened.
    if (lanchou::app::CommandLine::asksForInformation(argc, argv)) {
        QCoreApplication console(argc, argv);
        lanchou::app::CommandLine().process(console);
    }
    // X11 (Xwayland on a Wayland desktop) unless the user chose otherwise:
    // only there do the windows open where the program puts them.
    lanchou::platform::WindowSystemChoice windowSystem(argc, argv);
    int& qtArgc = windowSystem.argc();
    char** qtArgv = windowSystem.argv();
    // The web engine reads its settings when the application object is made.
    lanchou::startup::WebEngineSetup::prepareProcess(qtArgc, qtArgv);
    QApplication application(qtArgc, qtArgv);
    lanchou::app::CommandLine commandLine;
    commandLine.process(application);
    // Only the payroll window's Exit button ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    lanchou::shell::Shell::setUp();
    // Lets the desktop match the windows to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(LANCHOU_DESKTOP_ID));
    if (commandLine.selfCheck()) return lanchou::app::SelfCheck::run();
    // Held until the program ends, so a later copy can tell it is not alone.
    lanchou::platform::InstanceGuard::instance().acquire();
    lanchou::app::registerAllWindows();
    // The splash opens everything else from its timer.
    lanchou::shell::WindowRegistry::instance().show(lanchou::shell::WindowId::huanying);
    return QApplication::exec();
}
