/*
 * Returns the operating system's launcher unless a test has installed a replacement through
 * setInstance().
 */
#include "platform/ProgramLauncher.h"
#include "platform/Replaceable.h"

namespace lanchou::platform {

ProgramLauncher& ProgramLauncher::instance() {
    static SystemProgramLauncher system;
    return Replaceable<ProgramLauncher>::orReal(system);
}

void ProgramLauncher::setInstance(ProgramLauncher* launcher) {
    Replaceable<ProgramLauncher>::replace(launcher);
}

}  // namespace lanchou::platform
