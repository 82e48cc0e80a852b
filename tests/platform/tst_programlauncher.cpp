/*
 * Exercises SystemProgramLauncher with shell scripts written into a temporary folder. running()
 * counts launches not yet ended. The failure callback runs only after events are processed, once
 * the program or xdg-open exits non-zero or is killed. init deletes the release file before each
 * test, and cleanup restores PATH, which the opener tests replace.
 */
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "PrivateHome.h"
#include "platform/ProgramLauncher.h"

using lanchou::platform::ProgramLauncher;
using lanchou::platform::SystemProgramLauncher;

// The system launcher with small stand-in programs: a start is never
// waited for, and a program (or opener) that ends reporting failure is
// reported afterwards.
class tst_programlauncher : public QObject {
    Q_OBJECT

public:
    // The PrivateHome reference is not used; requiring it means a PrivateHome must exist before
    // the test object is built.
    explicit tst_programlauncher(const PrivateHome&) {}

private:
    QTemporaryDir dir_;
    QByteArray savedPath_;

    // Writes a /bin/sh script with the given body and makes it executable by its owner; a failed
    // write aborts the whole run through qFatal.
    QString script(const QString& name, const QByteArray& body) {
        const QString path = dir_.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(path));
        f.write("#!/bin/sh\n" + body);
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
        return path;
    }
    // The program waits until the test lets it end: the start cannot have
    // waited for it.
    QByteArray endsWhenReleased(const char* end) {
        // The script polls every 20 ms for the release file, then runs the given ending, such as
        // exit 4 or kill -9 of itself.
        return "while [ ! -e '" + dir_.filePath(QStringLiteral("release")).toLocal8Bit() +
               "' ]; do sleep 0.02; done\n" + end + "\n";
    }
    // Creating the file is all that is needed; QFile closes it when f goes out of scope.
    void release() {
        QFile f(dir_.filePath(QStringLiteral("release")));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        savedPath_ = qgetenv("PATH");
    }
    void init() { QFile::remove(dir_.filePath(QStringLiteral("release"))); }
    void cleanup() { qputenv("PATH", savedPath_); }

    void startedProgramsAreFollowedToTheirEnd_data() {
        QTest::addColumn<QByteArray>("end");
        QTest::addColumn<bool>("failed");
        QTest::newRow("exit 0") << QByteArray("exit 0") << false;
        QTest::newRow("exit 4 (no terminal for the editor)") << QByteArray("exit 4") << true;
        QTest::newRow("killed") << QByteArray("kill -9 $$") << true;
    }
    void startedProgramsAreFollowedToTheirEnd() {
        QFETCH(QByteArray, end);
        QFETCH(bool, failed);
        const QString program = script(QStringLiteral("calc"), endsWhenReleased(end.constData()));
        bool reported = false;
        SystemProgramLauncher launcher;
        QVERIFY(launcher.start(program, {}, ProgramLauncher::Show::Minimized, QString(),
                               [&reported] { reported = true; }));
        // A count of 1 while the script still waits shows that start returned without waiting.
        QCOMPARE(SystemProgramLauncher::running(), 1);
        QVERIFY(!reported);
        release();
        // QTRY_COMPARE polls with event processing until the launcher sees the end; the extra
        // processEvents gives a pending report a chance to run before it is checked.
        QTRY_COMPARE(SystemProgramLauncher::running(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(reported, failed);
    }

    void openerFailureIsReported_data() {
        QTest::addColumn<QByteArray>("opener");
        QTest::addColumn<bool>("failed");
        QTest::newRow("xdg-open succeeds") << QByteArray("exit 0") << false;
        QTest::newRow("xdg-open: x-terminal-emulator not found") << QByteArray("exit 4") << true;
    }
    void openerFailureIsReported() {
        QFETCH(QByteArray, opener);
        QFETCH(bool, failed);
        QTemporaryDir bin;
        QFile f(bin.filePath(QStringLiteral("xdg-open")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Records what it was asked to open.
        f.write("#!/bin/sh\necho \"$1\" > '" + bin.filePath(QStringLiteral("asked")).toLocal8Bit() +
                "'\n" + opener + "\n");
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        // PATH now holds only the fake xdg-open, so open() runs it instead of any system opener.
        qputenv("PATH", bin.path().toLocal8Bit());

        int reports = 0;
        SystemProgramLauncher launcher;
        const QUrl url(QStringLiteral("https://www.yaochuan.example/"));
        QVERIFY(launcher.open(url, ProgramLauncher::Show::Maximized, [&reports] { ++reports; }));
        QTRY_COMPARE(SystemProgramLauncher::running(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(reports, failed ? 1 : 0);
        QFile asked(bin.filePath(QStringLiteral("asked")));
        QVERIFY(asked.open(QIODevice::ReadOnly));
        // The opener got the encoded URL as its first argument.
        QCOMPARE(asked.readAll().trimmed(), url.toEncoded());
    }

    void missingProgramsDoNotStart() {
        SystemProgramLauncher launcher;
        bool reported = false;
        // A missing program and an empty name both fail at once, and a start that fails never
        // calls the report.
        QVERIFY(!launcher.start(dir_.filePath(QStringLiteral("not-there")), {},
                                ProgramLauncher::Show::Normal, QString(),
                                [&reported] { reported = true; }));
        QVERIFY(!launcher.start(QString(), {}, ProgramLauncher::Show::Normal));
        QTemporaryDir emptyBin;
        // With an empty PATH no xdg-open can be found, so open() returns false.
        qputenv("PATH", emptyBin.path().toLocal8Bit());
        QVERIFY(!launcher.open(QUrl(QStringLiteral("https://www.yaochuan.example/"))));
        QCoreApplication::processEvents();
        QVERIFY(!reported);
    }
};

LANCHOU_TEST_MAIN_WITH_PRIVATE_HOME(tst_programlauncher)
#include "tst_programlauncher.moc"
