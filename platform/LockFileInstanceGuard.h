#pragma once

#include <QString>
#include <memory>

#include "platform/InstanceGuard.h"

class QLockFile;

namespace lanchou::platform {

// The first copy holds a lock file for as long as it runs; a copy that
// crashed leaves a lock that the next one finds stale.
class LockFileInstanceGuard : public InstanceGuard {
public:
    explicit LockFileInstanceGuard(QString lockPath);
    ~LockFileInstanceGuard() override;
    LockFileInstanceGuard(const LockFileInstanceGuard&) = delete;
    LockFileInstanceGuard& operator=(const LockFileInstanceGuard&) = delete;

    bool acquire() override;
    bool anotherCopyRunning() override;

    // In the user's runtime (or temporary) folder.
    static QString defaultLockPath();

private:
    bool tryTake();

    QString path_;
    std::unique_ptr<QLockFile> lock_;  // held while it exists and isLocked()
};

}  // namespace lanchou::platform
