#pragma once

class QWebEngineProfile;

namespace lanchou {

// Process-wide set-up of the embedded web engine, shared by the program and
// the window tests.
class WebEngineSetup {
public:
    // Must run before the QApplication exists: sandbox, Chromium flags and
    // the shared OpenGL contexts that Qt WebEngine needs.
    static void prepareProcess(int argc, char** argv);

    // Whether remote pages may be shown (decided by prepareProcess).
    static bool mayGoOnline();
    static void setMayGoOnlineForTesting(bool online);

    // The one private, in-memory profile of the program's web views, with
    // requests filtered. Created on first use; starting it is what makes the
    // engine's first use slow.
    static QWebEngineProfile* profile();
    // Starts the engine ahead of need.
    static void warmUp() { profile(); }
};

}  // namespace lanchou
