/*
 * Tries each resource the program needs in turn, prints one aligned ok or MISSING line per item
 * through report, and folds the answers into one flag. Using ok &= keeps every check running after
 * an earlier failure, so all lines are always printed.
 */
#include "app/SelfCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QString>
#include <cstdio>

#include "shell/AppInfo.h"
#include "shell/Shell.h"
#include "startup/WebEngineSetup.h"

namespace lanchou::app {

namespace {

bool report(const char* what, const QString& where, bool found, const QString& why = {}) {
    // The label is padded to 20 columns so the status words line up.
    std::printf("%-20s %s  %s%s\n", what, found ? "ok     " : "MISSING", qPrintable(where),
                why.isEmpty() ? "" : qPrintable(QStringLiteral(" (") + why + QLatin1Char(')')));
    return found;
}

bool checkPicture(const char* what, const char* file) {
    QImageReader reader(QDir(shell::Shell::programFolder()).filePath(QString::fromUtf8(file)));
    reader.setDecideFormatFromContent(true);
    // Found means the image actually decoded, not just that the file exists; on failure the
    // reader's error text is added to the line.
    const bool found = !reader.read().isNull();
    return report(what, reader.fileName(), found, found ? QString() : reader.errorString());
}

}  // namespace

int SelfCheck::run() {
    bool ok = checkPicture("splash picture", shell::kSplashPictureFile);
    ok &= checkPicture("banner", shell::kBannerPictureFile);
    // The same loader the update notice uses; loading does not start the engine.
    const bool engine = startup::WebEngineSetup::engine() != nullptr;
    ok &= report("web-engine plug-in",
                 QDir(startup::WebEngineSetup::pluginFolder())
                     .filePath(QStringLiteral("lanchou_notice_engine")),
                 engine);
    const QString notes =
        QDir(shell::Shell::programFolder()).filePath(QString::fromUtf8(shell::kReleaseNotesFile));
    ok &= report("release notes", notes, QFileInfo(notes).isFile());
    return ok ? 0 : 1;
}

}  // namespace lanchou::app
