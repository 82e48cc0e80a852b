#include "platform/DesktopTools.h"

#include "platform/ProgramLauncher.h"

namespace lanchou::platform {

// Which calculator there is differs by OS; starting it does not.
DesktopTools::Result DesktopTools::startCalculator(ProgramLauncher::WhenFailed whenFailed) {
    const QString program = calculatorProgram();
    if (program.isEmpty()) return Result::ProgramMissing;
    return ProgramLauncher::instance().start(program, minimizedArguments(program),
                                             ProgramLauncher::Show::Minimized, QString(),
                                             std::move(whenFailed))
               ? Result::Started
               : Result::StartFailed;
}

}  // namespace lanchou::platform
