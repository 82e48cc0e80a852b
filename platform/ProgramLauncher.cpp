#include "platform/ProgramLauncher.h"

namespace lanchou::platform {

namespace {
ProgramLauncher*& current() {
    static ProgramLauncher* launcher = nullptr;
    return launcher;
}
}  // namespace

ProgramLauncher& ProgramLauncher::instance() {
    static SystemProgramLauncher system;
    return current() ? *current() : system;
}

void ProgramLauncher::setInstance(ProgramLauncher* launcher) { current() = launcher; }

}  // namespace lanchou::platform
