#include "platform/LockFileInstanceGuard.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <utility>

namespace lanchou::platform {

LockFileInstanceGuard::LockFileInstanceGuard(QString lockPath) : path_(std::move(lockPath)) {}

LockFileInstanceGuard::~LockFileInstanceGuard() = default;

QString LockFileInstanceGuard::defaultLockPath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("lanchou-2.23.lock"));
}

bool LockFileInstanceGuard::tryTake() {
    if (lock_ && lock_->isLocked()) return true;
    lock_ = std::make_unique<QLockFile>(path_);
    // Only a dead owner makes a lock stale; a copy that has been running for
    // a long time still holds it.
    lock_->setStaleLockTime(0);
    return lock_->tryLock(0);
}

bool LockFileInstanceGuard::acquire() { return tryTake(); }

bool LockFileInstanceGuard::anotherCopyRunning() { return !tryTake(); }

}  // namespace lanchou::platform
