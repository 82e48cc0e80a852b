#include <QApplication>

#include "app/AllWindows.h"
#include "app/CommandLine.h"
#include "app/SelfCheck.h"
#include "app/Shell.h"
#include "app/WindowRegistry.h"
#include "platform/InstanceGuard.h"
#include "startup/WebEngineSetup.h"

int main(int argc, char* argv[]) {
    // Help and version need no window system: answered before one is opened.
    if (lanchou::CommandLine::asksForInformation(argc, argv)) {
        QCoreApplication console(argc, argv);
        lanchou::CommandLine().process(console);
    }
    // The web engine reads its settings when the application object is made.
    lanchou::WebEngineSetup::prepareProcess(argc, argv);
    QApplication application(argc, argv);
    lanchou::CommandLine commandLine;
    commandLine.process(application);
    // Only the payroll window's Exit button ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    lanchou::Shell::setUp();
    // Lets the desktop match the windows to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(LANCHOU_DESKTOP_ID));
    if (commandLine.selfCheck()) return lanchou::SelfCheck::run();
    // Held until the program ends, so a later copy can tell it is not alone.
    lanchou::InstanceGuard::acquire();
    lanchou::registerAllWindows();
    // The splash opens everything else from its timer.
    lanchou::WindowRegistry::instance().show(lanchou::WindowId::huanying);
    return QApplication::exec();
}
