#include "platform/InstanceGuard.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <memory>

namespace lanchou::platform {

namespace {

struct GuardState {
    QString path;
    std::unique_ptr<QLockFile> lock;  // held while it exists and isLocked()
};

GuardState& state() {
    static GuardState s;
    return s;
}

bool tryTake() {
    GuardState& s = state();
    if (s.lock && s.lock->isLocked()) return true;
    if (s.path.isEmpty()) s.path = InstanceGuard::defaultLockPath();
    s.lock = std::make_unique<QLockFile>(s.path);
    // Only a dead owner makes a lock stale; a copy that has been running for
    // a long time still holds it.
    s.lock->setStaleLockTime(0);
    return s.lock->tryLock(0);
}

}  // namespace

QString InstanceGuard::defaultLockPath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("lanchou-2.23.lock"));
}

void InstanceGuard::setLockPath(const QString& path) {
    GuardState& s = state();
    s.lock.reset();
    s.path = path;
}

bool InstanceGuard::acquire() { return tryTake(); }

bool InstanceGuard::anotherCopyRunning() { return !tryTake(); }

}  // namespace lanchou::platform
