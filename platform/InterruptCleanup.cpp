#include "platform/InterruptCleanup.h"

#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lanchou::platform {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Read by the handler, so plain static storage: no allocation, no locks.
char gPath[PATH_MAX + 1];
volatile sig_atomic_t gArmed = 0;

void onSignal(int sig) {
    const int saved = errno;
    if (gArmed) ::unlink(gPath);
    // SA_RESETHAND has put back the default action; once this handler
    // returns, the signal (blocked while it runs) ends the program.
    ::raise(sig);
    errno = saved;
}

void installOnce() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (int sig : kSignals) {
        struct sigaction old;
        // A signal ignored when we started (nohup, background jobs) stays ignored.
        if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        struct sigaction sa {};
        sa.sa_handler = onSignal;
        sa.sa_flags = SA_RESETHAND;
        sigemptyset(&sa.sa_mask);
        for (int other : kSignals) sigaddset(&sa.sa_mask, other);
        ::sigaction(sig, &sa, nullptr);
    }
}

sigset_t ourSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : kSignals) sigaddset(&set, sig);
    return set;
}

}  // namespace

InterruptCleanup::InterruptCleanup() {
    installOnce();
    const sigset_t set = ourSignals();
    blocked_ = ::pthread_sigmask(SIG_BLOCK, &set, nullptr) == 0;
}

InterruptCleanup::~InterruptCleanup() {
    gArmed = 0;
    if (blocked_) {
        const sigset_t set = ourSignals();
        ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    }
}

void InterruptCleanup::watch(const std::string& path) {
    gArmed = 0;
    if (!path.empty() && path.size() < sizeof gPath) {
        std::memcpy(gPath, path.c_str(), path.size() + 1);
        gArmed = 1;
    }
    if (blocked_) {
        const sigset_t set = ourSignals();
        ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
        blocked_ = false;
    }
}

}  // namespace lanchou::platform
