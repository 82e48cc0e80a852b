#pragma once

class QCoreApplication;

namespace lanchou::app {

// The program's few command-line switches. Starting it without any is the
// ordinary start; the switches only inform or check, they change nothing.
class CommandLine {
public:
    // Whether the arguments ask for --help or --version, which are answered
    // before any window system is opened (so they work on a console).
    static bool asksForInformation(int argc, char** argv);

    // Reads the arguments left after the toolkit took its own. Prints help,
    // version or a usage error and ends the process where those are asked for.
    void process(const QCoreApplication& application);

    bool selfCheck() const { return selfCheck_; }

private:
    bool selfCheck_ = false;
};

}  // namespace lanchou::app
