#include "startup/fujia.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>

#include "platform/DesktopTools.h"
#include "shell/AppInfo.h"
#include "shell/AppMessageBox.h"
#include "shell/ScreenFit.h"
#include "shell/Shell.h"
#include "shell/Twips.h"
#include "shell/WindowRegistry.h"

using lanchou::platform::DesktopTools;
using lanchou::shell::AppMessageBox;
using lanchou::shell::twipsRect;

namespace lanchou::startup {

namespace {

void warn(QWidget* parent, const QString& text) {
    shell::AppMessageBox::show(parent, text, QString(), shell::AppMessageBox::Buttons::Ok,
                               shell::AppMessageBox::Icon::Exclamation);
}

}  // namespace

fujia::fujia(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fujia"));
    // An ordinary resizable window with its own task-bar entry.
    setWindowFlags(Qt::Window);
    setWindowTitle(QStringLiteral("附加功能"));
    setWindowIcon(lanchou::shell::Shell::icon());
    resize(lanchou::shell::twipsSize(2760, 2505));
    QFont font(QStringLiteral("宋体"));
    font.setPointSizeF(9);
    setFont(font);

    // No layout: the buttons keep their places and sizes when resized.
    auto addButton = [this](const char* name, const QString& caption, int top) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(shell::twipsRect(840, top, 1215, 495));
        return button;
    };
    command1_ = addButton("Command1", QStringLiteral("计算器"), 120);
    command2_ = addButton("Command2", QStringLiteral("汇率转换"), 960);
    command3_ = addButton("Command3", QStringLiteral("更新记录"), 1800);
    setTabOrder(command1_, command2_);
    setTabOrder(command2_, command3_);

    connect(command1_, &QPushButton::clicked, this, &fujia::Command1_Click);
    connect(command2_, &QPushButton::clicked, this, &fujia::Command2_Click);
    connect(command3_, &QPushButton::clicked, this, &fujia::Command3_Click);

    // Shown without an owner, it is placed like the program's other windows.
    lanchou::shell::ScreenFit::apply(this);
}

QString fujia::releaseNotesFileName() {
    return QString::fromUtf8(lanchou::shell::kReleaseNotesFile);
}

void fujia::Command1_Click() {
    const QString missing = QStringLiteral("没有找到计算器程序，无法启动计算器。");
    switch (platform::DesktopTools::startCalculator(laterFailure(missing))) {
        case platform::DesktopTools::Result::Started:
            return;
        case platform::DesktopTools::Result::StartFailed:
            warn(this, QStringLiteral("计算器无法启动。"));
            return;
        default:
            warn(this, missing);
            return;
    }
}

void fujia::Command2_Click() {
    lanchou::shell::WindowRegistry::instance().show(lanchou::shell::WindowId::hueilv);
}

void fujia::Command3_Click() {
    const QString name = releaseNotesFileName();
    const QString missing = QStringLiteral("没有找到文本编辑器，无法打开%1。").arg(name);
    QString notes = name;
    // Started from the desktop's menu, the current directory is the home
    // folder; the copy installed beside the program then stands in.
    if (!QFileInfo(QDir::current(), name).isFile()) {
        const QString shipped = QDir(lanchou::shell::Shell::programFolder()).filePath(name);
        if (QFileInfo(shipped).isFile()) notes = shipped;
    }
    switch (platform::DesktopTools::openTextFile(notes, laterFailure(missing))) {
        case platform::DesktopTools::Result::Started:
            return;
        case platform::DesktopTools::Result::FileMissing:
            warn(this, QStringLiteral("当前目录中没有找到更新说明文件：\r\n%1")
                           .arg(QDir::toNativeSeparators(QDir::current().absoluteFilePath(name))));
            return;
        case platform::DesktopTools::Result::ProgramMissing:
            warn(this, missing);
            return;
        case platform::DesktopTools::Result::StartFailed:
            warn(this, QStringLiteral("文本编辑器无法启动，未能打开%1。").arg(name));
            return;
    }
}

lanchou::platform::ProgramLauncher::WhenFailed fujia::laterFailure(const QString& text) {
    // A program that started but then reported failure (an opener finding
    // no usable editor, say) gets the same words as one that is not there.
    // This window may be closed by then; the message still comes.
    return [self = QPointer<QWidget>(this), text] { warn(self, text); };
}

}  // namespace lanchou::startup
