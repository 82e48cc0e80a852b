#include "platform/WindowMinimizer.h"

namespace lanchou {

// Windows starts the program minimised itself (STARTUPINFO), see
// SystemProgramLauncherWindows.cpp.
void WindowMinimizer::minimizeWhenShown(qint64, int) {}

}  // namespace lanchou
