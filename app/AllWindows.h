#pragma once

namespace lanchou::app {

// Tells the window registry how to load each of the six windows.
void registerAllWindows();

}  // namespace lanchou::app
