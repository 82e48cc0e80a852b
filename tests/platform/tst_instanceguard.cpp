#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>

#include "platform/InstanceGuard.h"
#include "platform/LockFileInstanceGuard.h"

using lanchou::platform::InstanceGuard;
using lanchou::platform::LockFileInstanceGuard;

class tst_InstanceGuard : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString path() const { return dir_.filePath(QStringLiteral("lanchou.lock")); }

    // Another copy of the program: this same test binary, holding the lock
    // until it is killed.
    void startOtherCopy(QProcess& other) {
        other.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold"), path()});
        QVERIFY(other.waitForStarted());
        QVERIFY(other.waitForReadyRead(10000));
        QCOMPARE(other.readLine().trimmed(), QByteArray("held"));
    }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void firstCopyIsAlone() {
        LockFileInstanceGuard guard(path());
        QVERIFY(guard.acquire());
        QVERIFY(!guard.anotherCopyRunning());
        // A later copy finds the lock taken.
        QLockFile later(path());
        QVERIFY(!later.tryLock(0));
    }

    void secondCopySeesTheFirstUntilItCrashes() {
        QProcess other;
        startOtherCopy(other);
        LockFileInstanceGuard guard(path());
        QVERIFY(!guard.acquire());
        QVERIFY(guard.anotherCopyRunning());
        QVERIFY(guard.anotherCopyRunning());

        // A crash leaves the lock file behind; it must not count.
        other.kill();
        QVERIFY(other.waitForFinished());
        QVERIFY(QFile::exists(path()));
        QVERIFY(!guard.anotherCopyRunning());
        QLockFile later(path());
        QVERIFY(!later.tryLock(0));  // this copy holds it now
    }

    void longRunningCopyStillCounts() {
        QProcess other;
        startOtherCopy(other);
        // Even an old lock of a live copy is not stale.
        QFile lock(path());
        QVERIFY(lock.open(QIODevice::ReadWrite));
        QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addDays(-2),
                                 QFileDevice::FileModificationTime));
        lock.close();
        LockFileInstanceGuard guard(path());
        QVERIFY(guard.anotherCopyRunning());
        other.kill();
        other.waitForFinished();
    }

    void defaultLockIsPerUser() {
        const QString p = LockFileInstanceGuard::defaultLockPath();
        QVERIFY(QFileInfo(p).isAbsolute());
        QVERIFY(p.endsWith(QStringLiteral(".lock")));
        QVERIFY(QFileInfo(QFileInfo(p).path()).isWritable());
        // In the runtime folder, which every test has to itself.
        QCOMPARE(QFileInfo(p).absolutePath(),
                 QFileInfo(qEnvironmentVariable("XDG_RUNTIME_DIR")).absoluteFilePath());
    }

    // The program's own guard locks the default path.
    void programGuardHoldsTheDefaultLock() {
        QVERIFY(InstanceGuard::instance().acquire());
        QVERIFY(!InstanceGuard::instance().anotherCopyRunning());
        QLockFile later(LockFileInstanceGuard::defaultLockPath());
        QVERIFY(!later.tryLock(0));
    }
};

int main(int argc, char* argv[]) {
    if (argc == 3 && qstrcmp(argv[1], "--hold") == 0) {
        QCoreApplication app(argc, argv);
        // The program renames itself, so the lock names another program than
        // the process's file name.
        QCoreApplication::setApplicationName(QStringLiteral("岚筹V2.23"));
        LockFileInstanceGuard guard(QString::fromLocal8Bit(argv[2]));
        std::puts(guard.acquire() ? "held" : "busy");
        std::fflush(stdout);
        for (;;) QThread::sleep(1);  // until killed
    }
    QApplication app(argc, argv);
    tst_InstanceGuard test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_instanceguard.moc"
