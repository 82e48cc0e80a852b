/*
 * Returns the installed program folder unless a test has put another ProgramFolder in its place;
 * setInstance(nullptr) restores it.
 */
#include "platform/ProgramFolder.h"

#include "platform/InstalledProgramFolder.h"
#include "platform/Replaceable.h"

namespace lanchou::platform {

ProgramFolder& ProgramFolder::instance() {
    static InstalledProgramFolder installed;
    return Replaceable<ProgramFolder>::orReal(installed);
}

void ProgramFolder::setInstance(ProgramFolder* folder) {
    Replaceable<ProgramFolder>::replace(folder);
}

}  // namespace lanchou::platform
