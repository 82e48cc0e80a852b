#include "platform/InterruptCleanup.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <ostream>

#include "TempFolder.h"

namespace {

using lanchou::platform::InterruptCleanup;

// How a child process meets the signal, and what must follow.
struct Case {
    const char* name;
    int signal;
    bool ignoredAtStart;  // as under nohup: stays ignored
    bool beforeWatch;     // arrives between construction and watch()
    bool forgottenFirst;  // the cleanup is gone (or watches nothing) by then
    bool endsBySignal;
    bool fileRemoved;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class InterruptCleanupTest : public testing::TestWithParam<Case> {};

// The child's exit status: 0 when it ran to the end, else the signal that
// ended it (negated).
int RunChild(const Case& c, const std::string& file) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (c.ignoredAtStart) std::signal(c.signal, SIG_IGN);
        TempFolder::writeAll(file, "unfinished");
        if (c.forgottenFirst) {
            {
                InterruptCleanup cleanup;
                cleanup.watch(file);
            }
            std::raise(c.signal);
        } else if (c.beforeWatch) {
            InterruptCleanup cleanup;
            std::raise(c.signal);  // held back until the file is known
            cleanup.watch(file);
        } else {
            InterruptCleanup cleanup;
            cleanup.watch(file);
            std::raise(c.signal);
        }
        ::_exit(0);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return 1000;
    if (WIFSIGNALED(status)) return -WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1000;
}

TEST_P(InterruptCleanupTest, RemovesTheWatchedFileAndEndsAsTheSignalWould) {
    const Case& c = GetParam();
    TempFolder dir;
    const std::string file = dir.file("out.tmp");
    const int status = RunChild(c, file);
    EXPECT_EQ(status, c.endsBySignal ? -c.signal : 0) << strsignal(c.signal);
    EXPECT_EQ(!std::filesystem::exists(file), c.fileRemoved);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, InterruptCleanupTest,
    testing::Values(Case{"interrupt", SIGINT, false, false, false, true, true},
                    Case{"terminate", SIGTERM, false, false, false, true, true},
                    Case{"hang-up", SIGHUP, false, false, false, true, true},
                    Case{"before watching", SIGTERM, false, true, false, true, true},
                    Case{"ignored at start", SIGHUP, true, false, false, false, false},
                    Case{"after the cleanup is gone", SIGINT, false, false, true, true, false}),
    [](const testing::TestParamInfo<Case>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

}  // namespace
