/*
 * Tests the extra-functions window against its form and its three buttons: calculator, currency
 * converter and release notes. Each test gets a fresh window from the registry in init(), and
 * cleanup() closes and deletes it. FakePath replaces PATH with a temporary folder of small shell
 * scripts, so only the programs a test adds can be found. CurrentDir moves the working directory.
 * The RecordingLauncher stands in as the ProgramLauncher, so clicks are recorded and not run. The
 * scripted message box keeps a history that tests read through lastMessage().
 */
#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "ProgramFolderAt.h"
#include "RecordingLauncher.h"
#include "ScriptedFileDialog.h"
#include "ScriptedMessageBox.h"
#include "app/AllWindows.h"
#include "converter/hueilv.h"
#include "shell/AppMessageBox.h"
#include "shell/Shell.h"
#include "shell/Twips.h"
#include "shell/WindowRegistry.h"
#include "startup/fujia.h"

using lanchou::converter::hueilv;
using lanchou::platform::ProgramLauncher;
using lanchou::shell::AppMessageBox;
using lanchou::shell::WindowId;
using lanchou::shell::WindowRegistry;
using lanchou::startup::fujia;

namespace {

// A folder that stands in for PATH, holding small scripts named like the
// desktop's programs.
class FakePath {
public:
    // dir_ is declared before saved_, so the temporary folder already exists when PATH is pointed
    // at it. The destructor restores PATH before the folder is removed.
    FakePath() : saved_(qgetenv("PATH")) { qputenv("PATH", dir_.path().toLocal8Bit()); }
    ~FakePath() { qputenv("PATH", saved_); }

    // The returned full path is what tests compare with the launcher's recorded program. qFatal is
    // used because QVERIFY cannot return from a function that returns a value.
    QString add(const QString& name, const QByteArray& body = "exit 0\n") {
        const QString path = dir_.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
        f.write("#!/bin/sh\n" + body);
        f.close();
        // The execute bits make the script runnable as a program; without them it is not an
        // executable on PATH.
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
        return path;
    }

private:
    QTemporaryDir dir_;
    QByteArray saved_;
};

// Runs a test in another current directory, as the program may be started
// from anywhere.
class CurrentDir {
public:
    // In the tests this is declared after the QTemporaryDir it enters, so it is destroyed first
    // and the old directory is restored before the folder is deleted.
    explicit CurrentDir(const QString& dir) : saved_(QDir::currentPath()) { QDir::setCurrent(dir); }
    ~CurrentDir() { QDir::setCurrent(saved_); }

private:
    QString saved_;
};

// A failing QVERIFY here returns only from this helper; the calling test records the failure and
// goes on.
void writeNotes(const QString& folder) {
    QFile f(QDir(folder).filePath(QStringLiteral("更新说明.txt")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("2.23\n");
}

}  // namespace

class tst_fujia : public QObject {
    Q_OBJECT

    ScriptedMessageBox box_;
    ScriptedFileDialog dialog_;

    // Installed as the ProgramLauncher in initTestCase. Its succeed flag, failures list and
    // failLast() let tests choose whether a start works at once, fails at once or fails later.
    RecordingLauncher launcher_;
    // Set again in every init(); after cleanup() it points at a deleted window until the next
    // init().
    fujia* w_ = nullptr;

    // Buttons are found by object name, Command1 to Command3, and null is returned if one is
    // absent, so tests verify it before use.
    QPushButton* command(int n) {
        return w_->findChild<QPushButton*>(QStringLiteral("Command%1").arg(n));
    }
    // Null when nothing was shown, so every test checks it before reading text or icon.
    const ScriptedMessageBox::Record* lastMessage() const {
        return box_.history().isEmpty() ? nullptr : &box_.history().constLast();
    }

private slots:
    // The shell is set up before windows are registered, and the launcher is installed before any
    // window can start a program.
    void initTestCase() {
        lanchou::shell::Shell::setUp();
        lanchou::app::registerAllWindows();
        ProgramLauncher::setInstance(&launcher_);
    }
    // Removes the launcher before the test object that owns it is destroyed.
    void cleanupTestCase() { ProgramLauncher::setInstance(nullptr); }
    void init() {
        box_.clearHistory();
        launcher_.clear();
        // History is cleared before the window is shown, so any message seen belongs to this test.
        w_ = qobject_cast<fujia*>(WindowRegistry::instance().show(WindowId::fujia));
        QVERIFY(w_);
    }
    // The converter is closed as well because converterOpensOnce opens it as its own top-level
    // window. Sending DeferredDelete events makes the close take effect now, so the next init()
    // gets a new window and the top-level count starts clean.
    void cleanup() {
        WindowRegistry::instance().close(WindowId::hueilv);
        WindowRegistry::instance().close(WindowId::fujia);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void windowMatchesTheForm() {
        QCOMPARE(w_->windowTitle(), QStringLiteral("附加功能"));
        // Sizes and positions are given in twips and converted. The button tops 120, 960 and 1800
        // step by 840 twips.
        QCOMPARE(w_->size(), lanchou::shell::twipsSize(2760, 2505));
        QVERIFY(w_->isWindow());
        QCOMPARE(w_->windowType(), Qt::Window);  // not a tool window: has a task-bar entry
        // Differing minimum and maximum sizes mean the window can be resized.
        QVERIFY(w_->minimumSize() != w_->maximumSize());
        const char* captions[] = {"计算器", "汇率转换", "更新记录"};
        const int tops[] = {120, 960, 1800};
        for (int n = 1; n <= 3; ++n) {
            QVERIFY(command(n));
            QCOMPARE(command(n)->text(), QString::fromUtf8(captions[n - 1]));
            QCOMPARE(command(n)->geometry(),
                     lanchou::shell::twipsRect(840, tops[n - 1], 1215, 495));
            // Screen readers must hear the same caption as the button shows.
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(command(n));
            QCOMPARE(a->text(QAccessible::Name), QString::fromUtf8(captions[n - 1]));
        }
        // Tab order runs Command1, Command2, Command3.
        QCOMPARE(command(1)->nextInFocusChain(), command(2));
        QCOMPARE(command(2)->nextInFocusChain(), command(3));
    }

    // The window must be shown before resizing so the sizes are applied to a real window.
    void buttonsStayPutWhenResized() {
        QVERIFY(QTest::qWaitForWindowExposed(w_));
        const QRect before = command(3)->geometry();
        // One size is larger than the form and one smaller than a button; in both cases the
        // buttons keep their twips geometry and are not laid out again.
        for (const QSize size : {QSize(600, 500), QSize(120, 90)}) {
            w_->resize(size);
            QCoreApplication::processEvents();
            QCOMPARE(w_->size(), size);
            QCOMPARE(command(3)->geometry(), before);
            QCOMPARE(command(1)->geometry(), lanchou::shell::twipsRect(840, 120, 1215, 495));
        }
    }

    void calculatorStartsMinimisedOnEveryPress() {
        FakePath path;
        path.add(QStringLiteral("xcalc"));
        // Both calculators are on PATH, and kcalc must win over xcalc.
        const QString kcalc = path.add(QStringLiteral("kcalc"));  // earlier in the list
        QTest::mouseClick(command(1), Qt::LeftButton);
        QTest::mouseClick(command(1), Qt::LeftButton);
        // Two clicks give two starts, so a running calculator does not stop a new one.
        QCOMPARE(launcher_.starts.size(), 2);
        for (const RecordingLauncher::Start& s : launcher_.starts) {
            QCOMPARE(s.program, kcalc);
            QVERIFY(s.arguments.isEmpty());
            QCOMPARE(s.show, ProgramLauncher::Show::Minimized);
        }
        QVERIFY(box_.history().isEmpty());
    }

    void calculatorProblemsAreReported_data() {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("starts");
        QTest::addColumn<QString>("message");
        // First row: nothing on PATH, so there is no start and a not-found message. Second row:
        // the calculator is found but the launcher reports failure, so there is one start and a
        // cannot-start message.
        QTest::newRow("none installed") << false << true << "没有找到计算器程序，无法启动计算器。";
        QTest::newRow("fails to start") << true << false << "计算器无法启动。";
    }
    void calculatorProblemsAreReported() {
        QFETCH(bool, installed);
        QFETCH(bool, starts);
        FakePath path;
        if (installed) path.add(QStringLiteral("gnome-calculator"));
        launcher_.succeed = starts;
        QTest::mouseClick(command(1), Qt::LeftButton);
        QCOMPARE(launcher_.starts.size(), installed ? 1 : 0);
        QVERIFY(lastMessage());
        QTEST(lastMessage()->text, "message");
        QCOMPARE(lastMessage()->icon, AppMessageBox::Icon::Exclamation);
        // Either problem only warns; the window stays open.
        QVERIFY(w_->isVisible());  // the program goes on
    }

    // A program that starts and then reports failure (xdg-open finding only
    // a terminal editor, a calculator that cannot open its window) gets the
    // same message as one that is not there, also once the window is closed.
    void laterFailuresAreReported_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("message");
        // closeFirst deletes the window before the failure arrives, which checks that the message
        // does not depend on the window still existing.
        QTest::addColumn<bool>("closeFirst");
        const QString calculator = QStringLiteral("没有找到计算器程序，无法启动计算器。");
        const QString editor = QStringLiteral("没有找到文本编辑器，无法打开更新说明.txt。");
        QTest::newRow("calculator") << 1 << calculator << false;
        QTest::newRow("release notes") << 3 << editor << false;
        QTest::newRow("release notes, window closed") << 3 << editor << true;
    }
    void laterFailuresAreReported() {
        QFETCH(int, button);
        QFETCH(QString, message);
        QFETCH(bool, closeFirst);
        QTemporaryDir work;
        writeNotes(work.path());
        CurrentDir cd(work.path());
        FakePath path;
        path.add(QStringLiteral("xcalc"));
        path.add(QStringLiteral("xdg-open"));
        // This script makes xdg-mime report a terminal editor as the default for text files.
        path.add(QStringLiteral("xdg-mime"), "echo vim.desktop\n");
        QTest::mouseClick(command(button), Qt::LeftButton);
        QVERIFY(box_.history().isEmpty());
        // The start is pending: no message yet and one failure slot left to trigger with
        // failLast().
        QCOMPARE(launcher_.failures.size(), 1);
        if (closeFirst) {
            WindowRegistry::instance().close(WindowId::fujia);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        launcher_.failLast();
        QVERIFY(lastMessage());
        QCOMPARE(lastMessage()->text, message);
        QCOMPARE(lastMessage()->icon, AppMessageBox::Icon::Exclamation);
    }

    // xcalc is the one calculator that can be asked to start minimised.
    void onlyXcalcIsAskedToStartIconic() {
        FakePath path;
        const QString xcalc = path.add(QStringLiteral("xcalc"));
        QTest::mouseClick(command(1), Qt::LeftButton);
        QCOMPARE(launcher_.starts.size(), 1);
        QCOMPARE(launcher_.starts[0].program, xcalc);
        // Unlike kcalc, which gets no arguments, xcalc is given -iconic as well as the Minimized
        // show mode.
        QCOMPARE(launcher_.starts[0].arguments, QStringList{QStringLiteral("-iconic")});
        QCOMPARE(launcher_.starts[0].show, ProgramLauncher::Show::Minimized);
    }

    void converterOpensOnce() {
        QTest::mouseClick(command(2), Qt::LeftButton);
        QWidget* first = WindowRegistry::instance().window(WindowId::hueilv);
        QVERIFY(qobject_cast<hueilv*>(first));
        QVERIFY(first->isVisible());
        QTest::mouseClick(command(2), Qt::LeftButton);
        // A second click returns the existing converter instead of making a new one.
        QCOMPARE(WindowRegistry::instance().window(WindowId::hueilv), first);
        int converters = 0;
        for (QWidget* t : QApplication::topLevelWidgets())
            converters += qobject_cast<hueilv*>(t) != nullptr;
        QCOMPARE(converters, 1);
        // No parent means the converter is its own top-level window, which is why cleanup() closes
        // it separately.
        QVERIFY(first->parentWidget() == nullptr);
    }

    void releaseNotesOpenFromTheCurrentDirectory() {
        QTemporaryDir work;
        writeNotes(work.path());
        CurrentDir cd(work.path());
        // The check is meaningful only if the working directory differs from the program's folder.
        QVERIFY(QDir::currentPath() != QCoreApplication::applicationDirPath());
        FakePath path;
        path.add(QStringLiteral("xdg-open"));
        // A graphical default editor makes the window hand the file to xdg-open, which the
        // launcher records as an opened URL.
        path.add(QStringLiteral("xdg-mime"), "echo org.gnome.TextEditor.desktop\n");
        QTest::mouseClick(command(3), Qt::LeftButton);
        QVERIFY(box_.history().isEmpty());
        QCOMPARE(launcher_.opened,
                 QList<QUrl>{QUrl::fromLocalFile(QDir(work.path()).filePath("更新说明.txt"))});
    }

    // A start from the desktop's menu runs in the home folder: the copy in the
    // program's folder is opened then, but one in the current directory wins.
    void releaseNotesFromTheCurrentDirectoryOrTheProgramFolder_data() {
        QTest::addColumn<bool>("inCurrent");
        QTest::addColumn<bool>("inProgramFolder");
        QTest::addColumn<QString>("opened");  // "current", "program" or "" (message)
        QTest::newRow("current directory only") << true << false << "current";
        QTest::newRow("both") << true << true << "current";
        QTest::newRow("program folder only") << false << true << "program";
        QTest::newRow("neither") << false << false << "";
    }
    void releaseNotesFromTheCurrentDirectoryOrTheProgramFolder() {
        QFETCH(bool, inCurrent);
        QFETCH(bool, inProgramFolder);
        QFETCH(QString, opened);
        QTemporaryDir work, program;
        if (inCurrent) writeNotes(work.path());
        if (inProgramFolder) writeNotes(program.path());
        // Makes the second temporary folder count as the program's folder for this test.
        ProgramFolderAt programFolder(program.path());
        CurrentDir cd(work.path());
        FakePath path;
        // With no xdg-open on PATH, gedit is started directly with the file path as its only
        // argument.
        const QString gedit = path.add(QStringLiteral("gedit"));
        QTest::mouseClick(command(3), Qt::LeftButton);
        if (opened.isEmpty()) {
            QVERIFY(launcher_.starts.isEmpty());
            QVERIFY(lastMessage());
            QVERIFY2(
                lastMessage()->text.startsWith(QStringLiteral("当前目录中没有找到更新说明文件")),
                qPrintable(lastMessage()->text));
            return;
        }
        QVERIFY(box_.history().isEmpty());
        QCOMPARE(launcher_.starts.size(), 1);
        QCOMPARE(launcher_.starts[0].program, gedit);
        // For example, the "program folder only" row expects the path in program.path().
        const QString folder = opened == QStringLiteral("current") ? work.path() : program.path();
        QCOMPARE(launcher_.starts[0].arguments, QStringList{QDir(folder).filePath("更新说明.txt")});
    }

    void releaseNotesFallBackToAnInstalledEditor() {
        QTemporaryDir work;
        writeNotes(work.path());
        CurrentDir cd(work.path());
        FakePath path;
        path.add(QStringLiteral("xdg-open"));
        // xdg-mime prints nothing, so there is no default and the window falls back to an editor
        // it finds on PATH.
        path.add(QStringLiteral("xdg-mime"), "exit 0\n");  // no default for text files
        const QString mousepad = path.add(QStringLiteral("mousepad"));
        QTest::mouseClick(command(3), Qt::LeftButton);
        QVERIFY(box_.history().isEmpty());
        QVERIFY(launcher_.opened.isEmpty());
        QCOMPARE(launcher_.starts.size(), 1);
        QCOMPARE(launcher_.starts[0].program, mousepad);
        QCOMPARE(launcher_.starts[0].arguments,
                 QStringList{QDir(work.path()).filePath("更新说明.txt")});
        // The editor starts in Normal show mode, unlike the calculator, which starts minimised.
        QCOMPARE(launcher_.starts[0].show, ProgramLauncher::Show::Normal);
    }

    void releaseNotesProblemsAreReported_data() {
        QTest::addColumn<bool>("fileThere");
        QTest::addColumn<bool>("editorThere");
        QTest::addColumn<QString>("messageStart");
        QTest::newRow("missing file") << false << true << "当前目录中没有找到更新说明文件";
        QTest::newRow("missing editor") << true << false << "没有找到文本编辑器";
    }
    void releaseNotesProblemsAreReported() {
        QFETCH(bool, fileThere);
        QFETCH(bool, editorThere);
        QFETCH(QString, messageStart);
        QTemporaryDir work;
        if (fileThere) writeNotes(work.path());
        CurrentDir cd(work.path());
        FakePath path;
        if (editorThere) path.add(QStringLiteral("gedit"));
        QTest::mouseClick(command(3), Qt::LeftButton);
        // In both rows nothing is started or opened; only the message is shown.
        QVERIFY(launcher_.starts.isEmpty() && launcher_.opened.isEmpty());
        QVERIFY(lastMessage());
        QVERIFY2(lastMessage()->text.startsWith(messageStart), qPrintable(lastMessage()->text));
        // Both messages name the notes file.
        QVERIFY(lastMessage()->text.contains(QStringLiteral("更新说明.txt")));
        QCOMPARE(lastMessage()->icon, AppMessageBox::Icon::Exclamation);
    }

    void shippedReleaseNotesAreFoundWhereTheProgramRuns() {
        // scripts/run starts the program in the top folder of the project.
        CurrentDir cd(QStringLiteral(LANCHOU_SOURCE_DIR));
        FakePath path;
        path.add(QStringLiteral("gedit"));
        QTest::mouseClick(command(3), Qt::LeftButton);
        QVERIFY(box_.history().isEmpty());
        QCOMPARE(launcher_.starts.size(), 1);
        // Reads the file given to the editor, the project's own notes file rather than one from
        // writeNotes, and checks it contains the text tests expect.
        QFile notes(launcher_.starts[0].arguments.value(0));
        QVERIFY(notes.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(notes.readAll());
        QVERIFY(text.contains(QStringLiteral("2.23")));
    }
};

// QTEST_MAIN creates the application and runs each private slot. The moc include is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_fujia)
#include "tst_fujia.moc"
