/*
 * Finds and starts the Linux calculator and text editor through ProgramLauncher. Each tool is the
 * first name in a fixed list that the executable search finds. openTextFile prefers the desktop's
 * own choice: when xdg-open is installed and xdg-mime names a default for text/plain, the file
 * goes to ProgramLauncher::open as a local file URL; otherwise the first installed editor from the
 * list gets its absolute path.
 */
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "platform/DesktopTools.h"
#include "platform/ProgramLauncher.h"

namespace lanchou::platform {

namespace {

// List order is priority; empty when no name is found on the executable search path.
QString firstInstalled(const QStringList& names) {
    for (const QString& name : names) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty()) return path;
    }
    return {};
}

// The desktop entry that opens plain text files, e.g. "org.gnome.TextEditor.desktop".
QString defaultTextApplication() {
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty()) return {};
    QProcess query;
    query.start(xdgMime,
                {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/plain")});
    // A quick lookup in the MIME tables; the editor itself is not waited for.
    if (!query.waitForFinished(3000)) {
        // After the three-second wait runs out, the query is killed and given one more second to
        // end, and no default is reported.
        query.kill();
        query.waitForFinished(1000);
        return {};
    }
    // A crash or non-zero exit gives an empty name, which openTextFile treats as no default.
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) return {};
    return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
}

}  // namespace

QStringList DesktopTools::calculatorCandidates() {
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
            QStringLiteral("mate-calc"),        QStringLiteral("galculator"),
            QStringLiteral("qalculate-gtk"),    QStringLiteral("xcalc")};
}

QStringList DesktopTools::textEditorCandidates() {
    return {QStringLiteral("gnome-text-editor"),
            QStringLiteral("gedit"),
            QStringLiteral("kate"),
            QStringLiteral("kwrite"),
            QStringLiteral("pluma"),
            QStringLiteral("mousepad"),
            QStringLiteral("xed"),
            QStringLiteral("featherpad"),
            QStringLiteral("leafpad")};
}

QString DesktopTools::calculatorProgram() { return firstInstalled(calculatorCandidates()); }

// Only X Toolkit programs take a start-up state on the command line; the
// GTK and KDE calculators have no such option.
QStringList DesktopTools::minimizedArguments(const QString& calculator) {
    // Only the file name is compared, so the full path from findExecutable, e.g. /usr/bin/xcalc,
    // still matches.
    if (QFileInfo(calculator).fileName() == QLatin1String("xcalc"))
        return {QStringLiteral("-iconic")};
    return {};
}

DesktopTools::Result DesktopTools::openTextFile(const QString& fileName,
                                                ProgramLauncher::WhenFailed whenFailed) {
    // isFile is false for folders and missing paths alike, both reported as FileMissing.
    const QFileInfo file(QDir::current(), fileName);
    if (!file.isFile()) return Result::FileMissing;
    const QString path = file.absoluteFilePath();

    // The desktop's choice for text files first, through xdg-open.
    if (!QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty() &&
        !defaultTextApplication().isEmpty()) {
        return ProgramLauncher::instance().open(QUrl::fromLocalFile(path),
                                                ProgramLauncher::Show::Normal, whenFailed)
                   ? Result::Started
                   : Result::StartFailed;
    }
    const QString editor = firstInstalled(textEditorCandidates());
    if (editor.isEmpty()) return Result::ProgramMissing;
    // The editor starts in the file's own folder and is given the absolute path.
    return ProgramLauncher::instance().start(editor, {path}, ProgramLauncher::Show::Normal,
                                             file.absolutePath(), std::move(whenFailed))
               ? Result::Started
               : Result::StartFailed;
}

}  // namespace lanchou::platform
