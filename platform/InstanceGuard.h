#pragma once

#include <QString>

namespace lanchou::platform {

// Tells whether another copy of the program is running. The first copy holds
// a lock file in the user's runtime (or temporary) folder for as long as it
// runs; a copy that crashed leaves a lock that the next one finds stale.
class InstanceGuard {
public:
    // Takes the lock when it is free. Call once at start; the lock is kept
    // until the process ends. False when another running copy holds it.
    static bool acquire();
    // True when another running copy holds the lock. A copy that started
    // second takes the lock over once the first has gone.
    static bool anotherCopyRunning();

    static QString defaultLockPath();
    // Tests: use another lock file (releases a lock held so far).
    static void setLockPath(const QString& path);
};

}  // namespace lanchou::platform
