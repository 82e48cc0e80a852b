#pragma once

namespace lanchou::platform {

// Tells whether another copy of the program is running. The program's guard
// is instance(); tests may install one of their own with setInstance().
class InstanceGuard {
public:
    virtual ~InstanceGuard() = default;

    // Takes the lock when it is free. Call once at start; the lock is kept
    // for as long as the guard lives. False when another running copy holds it.
    virtual bool acquire() = 0;
    // True when another running copy holds the lock. A copy that started
    // second takes the lock over once the first has gone.
    virtual bool anotherCopyRunning() = 0;

    static InstanceGuard& instance();
    static void setInstance(InstanceGuard* guard);  // nullptr: back to the program's own
};

}  // namespace lanchou::platform
