#include "shell/Shell.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>
#include <QWidget>

#include "platform/ProgramFolder.h"
#include "shell/AppInfo.h"
#include "shell/ScreenFit.h"

namespace lanchou::shell {

namespace {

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

// Faces for the default font, first installed wins. Their digits and Latin
// letters are half an ideograph wide, like the Song face the layouts were
// drawn with, so an eight-character amount fits a 49-pixel result field.
const QStringList& defaultCandidates() {
    static const QStringList names{
        "SimSun",
        "Noto Sans Mono CJK SC",
        "Source Han Sans HW SC",
        "WenQuanYi Zen Hei Mono",
    };
    return names;
}

QString& blankFamilyName() {
    static QString name;
    return name;
}

QString firstInstalled(const QStringList& candidates) {
    const QStringList families = QFontDatabase::families();
    for (const QString& name : candidates)
        if (families.contains(name, Qt::CaseInsensitive)) return name;
    return {};
}

}  // namespace

void Shell::setUp() {
    QCoreApplication::setApplicationName(QString::fromUtf8(shell::kProductName));
    QCoreApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                                .arg(shell::kVersionMajor)
                                                .arg(shell::kVersionMinor)
                                                .arg(shell::kVersionRevision));
    QFont::insertSubstitutions(QStringLiteral("宋体"), songCandidates());
    if (blankFamilyName().isEmpty()) {
        const int id =
            QFontDatabase::addApplicationFont(QStringLiteral(":/lanchou/fonts/blank-e7ac.ttf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty()) blankFamilyName() = families.constFirst();
    }
    QApplication::setFont(defaultFont());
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

QString Shell::programFolder() { return platform::ProgramFolder::instance().files(); }

void Shell::centerOnScreen(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QSize outer = window->frameGeometry().size();
    if (!window->isVisible()) outer = window->size();
    window->move(
        ScreenFit::place(outer, screen->geometry(), screen->availableGeometry()).topLeft());
}

QString Shell::songFamily() { return firstInstalled(songCandidates()); }

QString Shell::blankFamily() { return blankFamilyName(); }

QFont Shell::withBlankFallback(QFont font) {
    if (blankFamilyName().isEmpty()) return font;
    QStringList families = font.families();
    if (families.isEmpty()) families << font.family();
    if (families.contains(blankFamilyName())) return font;
    // With more than one family Qt tries the next family before the
    // substitutes of the first, so they are listed here in their place.
    const QStringList installed = QFontDatabase::families();
    qsizetype at = 1;
    for (const QString& substitute : QFont::substitutes(families.constFirst()))
        if (!families.contains(substitute) && installed.contains(substitute, Qt::CaseInsensitive))
            families.insert(at++, substitute);
    families << blankFamilyName();
    font.setFamilies(families);
    return font;
}

QFont Shell::defaultFont() {
    QFont font = QGuiApplication::font();
    const QString face = firstInstalled(defaultCandidates());
    if (!face.isEmpty()) font.setFamilies({face});
    font.setPointSizeF(9);
    return withBlankFallback(font);
}

}  // namespace lanchou::shell
