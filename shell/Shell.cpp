#include "shell/Shell.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>
#include <QWidget>

#include "shell/AppInfo.h"

namespace lanchou::shell {

namespace {

QString& programFolderOverride() {
    static QString folder;
    return folder;
}

// Song (Ming) faces, most faithful first. Linux rarely has SimSun, so the
// Noto/Source Han serif faces or the older AR PL Ming faces stand in.
const QStringList& songCandidates() {
    static const QStringList names{
        "SimSun",
        "NSimSun",
        "Noto Serif CJK SC",
        "Source Han Serif SC",
        "Source Han Serif CN",
        "AR PL UMing CN",
        "AR PL SungtiL GB",
        "WenQuanYi Zen Hei Sharp",
    };
    return names;
}

}  // namespace

void Shell::setUp() {
    QCoreApplication::setApplicationName(QString::fromUtf8(shell::kProductName));
    QCoreApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                                .arg(shell::kVersionMajor)
                                                .arg(shell::kVersionMinor)
                                                .arg(shell::kVersionRevision));
    QFont::insertSubstitutions(QStringLiteral("宋体"), songCandidates());
    QApplication::setWindowIcon(icon());

    // The interface is Chinese whatever the desktop's language, so Qt's own
    // texts (file dialog, standard buttons, edit menus) follow it.
    static QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);
}

QIcon Shell::icon() {
    static const QIcon appIcon(QStringLiteral(":/lanchou/lanchou.png"));
    return appIcon;
}

QString Shell::programFolder() {
    if (!programFolderOverride().isEmpty()) return programFolderOverride();
    return QCoreApplication::applicationDirPath();
}

void Shell::setProgramFolder(const QString& folder) { programFolderOverride() = folder; }

void Shell::centerOnScreen(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    QSize outer = window->frameGeometry().size();
    if (!window->isVisible()) outer = window->size();
    window->move(area.x() + (area.width() - outer.width()) / 2,
                 area.y() + (area.height() - outer.height()) / 2);
}

QString Shell::songFamily() {
    const QStringList families = QFontDatabase::families();
    for (const QString& name : songCandidates())
        if (families.contains(name, Qt::CaseInsensitive)) return name;
    return {};
}

}  // namespace lanchou::shell
