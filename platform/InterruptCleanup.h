#pragma once

#include <string>

namespace lanchou::platform {

// Removes an unfinished temporary file when SIGINT, SIGTERM or SIGHUP ends
// the program, then lets the signal end it as it would have (same exit
// status). From construction until watch() the signals wait, so that a file
// made in between is never missed. One at a time in a process.
class InterruptCleanup {
public:
    InterruptCleanup();
    ~InterruptCleanup();  // forgets the file; it is no longer removed
    InterruptCleanup(const InterruptCleanup&) = delete;
    InterruptCleanup& operator=(const InterruptCleanup&) = delete;

    // The file to remove (none when empty); the signals are let through again.
    void watch(const std::string& path);

private:
    bool blocked_ = false;
};

}  // namespace lanchou::platform
