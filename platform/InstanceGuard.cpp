#include "platform/InstanceGuard.h"

#include "platform/LockFileInstanceGuard.h"
#include "platform/Replaceable.h"

namespace lanchou::platform {

InstanceGuard& InstanceGuard::instance() {
    // Lives until the process ends, and so does the lock it takes.
    static LockFileInstanceGuard program(LockFileInstanceGuard::defaultLockPath());
    return Replaceable<InstanceGuard>::orReal(program);
}

void InstanceGuard::setInstance(InstanceGuard* guard) {
    Replaceable<InstanceGuard>::replace(guard);
}

}  // namespace lanchou::platform
