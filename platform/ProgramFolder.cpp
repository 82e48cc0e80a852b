#include "platform/ProgramFolder.h"

#include "platform/InstalledProgramFolder.h"

namespace lanchou::platform {

namespace {
ProgramFolder*& current() {
    static ProgramFolder* folder = nullptr;
    return folder;
}
}  // namespace

ProgramFolder& ProgramFolder::instance() {
    static InstalledProgramFolder installed;
    return current() ? *current() : installed;
}

void ProgramFolder::setInstance(ProgramFolder* folder) { current() = folder; }

}  // namespace lanchou::platform
