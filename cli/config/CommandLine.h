#pragma once

#include <string>

#include "cli/config/BatchConfig.h"

namespace lanchou::cli {

// What the command line asks for: a run, or only the help or the version,
// or nothing at all because it is wrong (then `error` says why).
struct CommandLine {
    enum class Action { Run, Help, Version, UsageError };
    Action action = Action::Run;
    BatchConfig config;
    std::string error;
};

// Reads the arguments of lanchou-batch (argv[0] is the program). Messages
// come in the user's language.
CommandLine ParseCommandLine(int argc, char** argv);

// The text of --help.
const char* HelpText();

}  // namespace lanchou::cli
