#include "platform/InstanceGuard.h"

#include "platform/LockFileInstanceGuard.h"

namespace lanchou::platform {

namespace {
InstanceGuard*& current() {
    static InstanceGuard* guard = nullptr;
    return guard;
}
}  // namespace

InstanceGuard& InstanceGuard::instance() {
    // Lives until the process ends, and so does the lock it takes.
    static LockFileInstanceGuard program(LockFileInstanceGuard::defaultLockPath());
    return current() ? *current() : program;
}

void InstanceGuard::setInstance(InstanceGuard* guard) { current() = guard; }

}  // namespace lanchou::platform
