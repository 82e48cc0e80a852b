/*
 * Builds the about box in code, placing each widget at a position given in twips and converted
 * with shell::twips, then fills in title and version from the program's app info and fits the
 * dialog to the screen. The second button ties the dialog to SysInfo and ProgramLauncher, with a
 * message box when the tool is not found or does not start. The description and disclaimer are
 * fixed strings joined by runs of blanks.
 */
#include "startup/frmAbout.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <optional>
#include <string>

#include "platform/ProgramLauncher.h"
#include "shell/AppInfo.h"
#include "shell/AppMessageBox.h"
#include "shell/CompactLabel.h"
#include "shell/NoTaskbarEntry.h"
#include "shell/ScreenFit.h"
#include "shell/Shell.h"
#include "shell/Twips.h"
#include "startup/SysInfo.h"

using lanchou::shell::twips;
using lanchou::shell::twipsRect;

namespace lanchou::startup {

namespace {

QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

// Labels with blackText get pure black WindowText through their palette; the others keep the
// style's text colour.
QLabel* makeLabel(QWidget* parent, const char* name, const QRect& rect, const QString& text,
                  bool blackText) {
    auto* label = new shell::CompactLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(rect);
    if (blackText) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, QColor(0, 0, 0));
        label->setPalette(p);
    }
    return label;
}

// One member of the Line1 array: a solid horizontal line.
QFrame* makeLine(QWidget* parent, const char* name, int x1, int x2, int y, int widthPx,
                 const QColor& colour) {
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::NoFrame);
    // The width is the difference of the two converted ends, so the right end lands exactly where
    // twips(x2) does whatever each conversion rounds to; the height is widthPx in pixels, not
    // twips.
    line->setGeometry(shell::twips(x1), shell::twips(y), shell::twips(x2) - shell::twips(x1),
                      widthPx);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, colour);
    line->setPalette(p);
    // With NoFrame nothing is drawn, so the Window colour shows only because the background is
    // filled.
    line->setAutoFillBackground(true);
    line->setFocusPolicy(Qt::NoFocus);
    return line;
}

}  // namespace

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    // Fixed dialog border with a close button only, and no task-bar entry.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // The marker goes on the native window, so make that now: Qt sends no
    // WinIdChange when it first creates one.
    winId();
    lanchou::shell::NoTaskbarEntry::apply(this);
    setFixedSize(lanchou::shell::twipsSize(5730, 3555));
    setSizeGripEnabled(false);
    setWindowTitle(QStringLiteral("关于我的应用程序"));
    setWindowIcon(lanchou::shell::Shell::icon());
    setFont(QFont(QStringLiteral("宋体"), 9));

    // The picture box sizes itself to the icon, drawn at the usual icon size.
    picIcon_ = new QLabel(this);
    picIcon_->setObjectName(QStringLiteral("picIcon"));
    picIcon_->setPixmap(lanchou::shell::Shell::icon().pixmap(32, 32));
    picIcon_->move(shell::twips(240), shell::twips(240));
    // sizeHint follows the pixmap just set, so the label is sized after setPixmap to fit the 32 by
    // 32 icon.
    picIcon_->resize(picIcon_->sizeHint());
    picIcon_->setAccessibleName(QStringLiteral("程序图标"));

    lblTitle_ = makeLabel(this, "lblTitle", shell::twipsRect(1050, 240, 3885, 480),
                          QStringLiteral("应用程序标题"), true);
    lblVersion_ = makeLabel(this, "lblVersion", shell::twipsRect(1050, 780, 3885, 225),
                            QStringLiteral("版本"), false);
    lblDescription_ = makeLabel(this, "lblDescription", shell::twipsRect(1080, 1125, 3885, 1170),
                                descriptionText(), true);

    // An etched rule: grey above, white below.
    line1_[1] = makeLine(this, "Line1_1", 90, 5654, 2445, 1, QColor(128, 128, 128));
    // The white line starts 15 twips further right and 15 lower than the grey one and is 2 pixels
    // tall, so it shows beneath it as the etch's lower half.
    line1_[0] = makeLine(this, "Line1_0", 105, 5654, 2460, 2, QColor(255, 255, 255));

    lblDisclaimer_ = makeLabel(this, "lblDisclaimer", shell::twipsRect(240, 2520, 3630, 1065),
                               disclaimerText(), true);

    cmdOK_ = new QPushButton(QStringLiteral("确定"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setGeometry(shell::twipsRect(4125, 2625, 1500, 345));
    cmdOK_->setDefault(true);

    cmdSysInfo_ = new QPushButton(QStringLiteral("系统信息(&S)..."), this);
    cmdSysInfo_->setObjectName(QStringLiteral("cmdSysInfo"));
    cmdSysInfo_->setGeometry(shell::twipsRect(4140, 3075, 1485, 345));

    // Tab goes from OK to the system information button, whatever order the widgets were made in.
    setTabOrder(cmdOK_, cmdSysInfo_);

    // Escape rejects the dialog, which closes it just as cmdOK does.
    connect(cmdOK_, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdSysInfo_, &QPushButton::clicked, this, &frmAbout::StartSysInfo);

    // Runs after every label exists, since it writes to lblVersion_ and lblTitle_, and replaces
    // the placeholder title and texts set above.
    Form_Load();

    // Runs after every widget is placed and the fixed size is set.
    lanchou::shell::ScreenFit::apply(this);
    cmdOK_->setFocus();
}

void frmAbout::Form_Load() {
    const QString title = QString::fromUtf8(lanchou::shell::kAppTitle);
    setWindowTitle(QStringLiteral("关于 ") + title);
    // The three arg calls fill %1, %2 and %3 in order: major 1, minor 2 and revision 3 give "版本
    // 1.2.3".
    lblVersion_->setText(QStringLiteral("版本 %1.%2.%3")
                             .arg(lanchou::shell::kVersionMajor)
                             .arg(lanchou::shell::kVersionMinor)
                             .arg(lanchou::shell::kVersionRevision));
    lblTitle_->setText(title);
}

QString frmAbout::descriptionText() {
    // Joined in order: two blanks, the description, 40 blanks, the group line with
    // kChatGroupNumber, 31 blanks, the name, 3 blanks and kHomePageHost.
    return blanks(2) +
           QStringLiteral(
               "本程序用于计算个人月结薪资之用，欢迎各位在使用的过程中发现问题请和建议请"
               "及时反馈，我们会在第一时间更正，今后我们将不断完善版本谢谢") +
           blanks(40) + QStringLiteral("更多信息详见QQ群：") +
           QString::fromUtf8(lanchou::shell::kChatGroupNumber) + blanks(31) +
           QStringLiteral("曜川技术联盟") + blanks(3) +
           QString::fromUtf8(lanchou::shell::kHomePageHost);
}

QString frmAbout::disclaimerText() {
    return QStringLiteral(
               "警告:本程序只做个人计算之参考，请以实际发放为准，为此发生的法律纠纷由使"
               "用者自行承担") +
           blanks(37) +
           QStringLiteral(
               "特别声明：本程序只在指定网站发布请其他不是作者发布而是采集来的网站立即"
               "删除信息");
}

void frmAbout::StartSysInfo() {
    // One program path with no arguments: nothing in the registry value can
    // add options or further commands.
    const std::optional<std::string> program = SysInfo().programPath();
    // The launcher is asked only when a path was found; no path and a failed start both fall
    // through to the same message.
    if (program &&
        lanchou::platform::ProgramLauncher::instance().start(
            QString::fromStdString(*program), {}, lanchou::platform::ProgramLauncher::Show::Normal))
        return;
    // A plain message with only OK and no icon, owned by this dialog.
    lanchou::shell::AppMessageBox::show(this, QString::fromUtf8(SysInfo::kUnavailable), QString(),
                                        lanchou::shell::AppMessageBox::Buttons::Ok,
                                        lanchou::shell::AppMessageBox::Icon::None);
}

}  // namespace lanchou::startup
