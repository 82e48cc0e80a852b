#pragma once

#include <QString>

namespace lanchou::startup {

class NoticeEngine;

// Process-wide set-up of the embedded web engine, shared by the program and
// the window tests. The engine itself is a plug-in (NoticeEngine), so the
// program starts without loading Qt WebEngine or making an OpenGL context.
class WebEngineSetup {
public:
    // Must run before the QApplication exists: sandbox and Chromium flags.
    static void prepareProcess(int argc, char** argv);

    // Whether remote pages may be shown (decided by prepareProcess); the
    // notice asks through NoticeNetwork.
    static bool mayGoOnline();

    // The engine, loaded on first use from the program's folder; null when
    // the plug-in cannot be loaded. Loading it and starting it are what make
    // the engine's first use slow.
    static NoticeEngine* engine();
    // Loads and starts the engine ahead of need.
    static void warmUp();

    // Where the plug-in is looked for (platform::ProgramFolder).
    static QString pluginFolder();
};

}  // namespace lanchou::startup
