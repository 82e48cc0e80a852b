#pragma once

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

// A home and runtime folder of the test's own, made before the application
// object reads them, and removed afterwards. Whatever the program writes on
// its own lands here, where a test can look for it.
class PrivateHome {
public:
    PrivateHome() {
        home_.setAutoRemove(true);
        const QByteArray path = home_.path().toLocal8Bit();
        qputenv("HOME", path);
        QDir(home_.path()).mkpath(QStringLiteral("run"));
        qputenv("XDG_RUNTIME_DIR", path + "/run");
        QFile::setPermissions(home_.path() + QStringLiteral("/run"), QFileDevice::ReadOwner |
                                                                         QFileDevice::WriteOwner |
                                                                         QFileDevice::ExeOwner);
        for (const char* name :
             {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
            qunsetenv(name);
    }
    QString path() const { return home_.path(); }

    // Every file and folder below the home, apart from the runtime folder.
    QStringList entries() const {
        QStringList found;
        QDirIterator it(home_.path(),
                        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString relative = QDir(home_.path()).relativeFilePath(it.next());
            if (relative != QLatin1String("run") && !relative.startsWith(QLatin1String("run/")))
                found << relative;
        }
        found.sort();
        return found;
    }

private:
    QTemporaryDir home_;
};

// QTEST_MAIN with a private home made first.
#define LANCHOU_TEST_MAIN_WITH_PRIVATE_HOME(TestObject) \
    int main(int argc, char* argv[]) {                  \
        PrivateHome home;                               \
        QApplication application(argc, argv);           \
        QTEST_DISABLE_KEYPAD_NAVIGATION                 \
        TestObject test(home);                          \
        QTEST_SET_MAIN_SOURCE_PATH                      \
        return QTest::qExec(&test, argc, argv);         \
    }
