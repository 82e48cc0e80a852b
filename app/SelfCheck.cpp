#include "app/SelfCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QString>
#include <cstdio>

#include "app/AppInfo.h"
#include "app/Shell.h"
#include "startup/WebEngineSetup.h"

namespace lanchou {

namespace {

bool report(const char* what, const QString& where, bool found, const QString& why = {}) {
    std::printf("%-20s %s  %s%s\n", what, found ? "ok     " : "MISSING", qPrintable(where),
                why.isEmpty() ? "" : qPrintable(QStringLiteral(" (") + why + QLatin1Char(')')));
    return found;
}

bool checkPicture(const char* what, const char* file) {
    QImageReader reader(QDir(Shell::programFolder()).filePath(QString::fromUtf8(file)));
    reader.setDecideFormatFromContent(true);
    const bool found = !reader.read().isNull();
    return report(what, reader.fileName(), found, found ? QString() : reader.errorString());
}

}  // namespace

int SelfCheck::run() {
    bool ok = checkPicture("splash picture", app::kSplashPictureFile);
    ok &= checkPicture("banner", app::kBannerPictureFile);
    // The same loader the update notice uses; loading does not start the engine.
    const bool engine = WebEngineSetup::engine() != nullptr;
    ok &= report(
        "web-engine plug-in",
        QDir(WebEngineSetup::pluginFolder()).filePath(QStringLiteral("lanchou_notice_engine")),
        engine);
    const QString notes =
        QDir(Shell::programFolder()).filePath(QString::fromUtf8(app::kReleaseNotesFile));
    ok &= report("release notes", notes, QFileInfo(notes).isFile());
    return ok ? 0 : 1;
}

}  // namespace lanchou
