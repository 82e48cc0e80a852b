#pragma once

namespace lanchou::app {

// Proves that an installed copy finds its own files: the splash picture, the
// banner and the web-engine plug-in, loaded from the program's folder just as
// the windows load them. Prints one line for each.
class SelfCheck {
public:
    // 0 when everything was found, 1 otherwise. Needs the QApplication.
    static int run();
};

}  // namespace lanchou::app
