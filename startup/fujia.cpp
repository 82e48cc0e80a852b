#include "startup/fujia.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>

#include "app/AppInfo.h"
#include "app/ScreenFit.h"
#include "app/Shell.h"
#include "app/Twips.h"
#include "app/WindowRegistry.h"
#include "platform/AppMessageBox.h"
#include "platform/DesktopTools.h"

using lanchou::AppMessageBox;
using lanchou::DesktopTools;
using lanchou::twipsRect;

namespace {

void warn(QWidget* parent, const QString& text) {
    AppMessageBox::show(parent, text, QString(), AppMessageBox::Buttons::Ok,
                        AppMessageBox::Icon::Exclamation);
}

}  // namespace

fujia::fujia(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fujia"));
    // An ordinary resizable window with its own task-bar entry.
    setWindowFlags(Qt::Window);
    setWindowTitle(QStringLiteral("附加功能"));
    setWindowIcon(lanchou::Shell::icon());
    resize(lanchou::twipsSize(2760, 2505));
    QFont font(QStringLiteral("宋体"));
    font.setPointSizeF(9);
    setFont(font);

    // No layout: the buttons keep their places and sizes when resized.
    auto addButton = [this](const char* name, const QString& caption, int top) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(twipsRect(840, top, 1215, 495));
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
    lanchou::ScreenFit::apply(this);
}

QString fujia::releaseNotesFileName() { return QString::fromUtf8(lanchou::app::kReleaseNotesFile); }

void fujia::Command1_Click() {
    const QString missing = QStringLiteral("没有找到计算器程序，无法启动计算器。");
    switch (DesktopTools::startCalculator(laterFailure(missing))) {
        case DesktopTools::Result::Started:
            return;
        case DesktopTools::Result::StartFailed:
            warn(this, QStringLiteral("计算器无法启动。"));
            return;
        default:
            warn(this, missing);
            return;
    }
}

void fujia::Command2_Click() {
    lanchou::WindowRegistry::instance().show(lanchou::WindowId::hueilv);
}

void fujia::Command3_Click() {
    const QString name = releaseNotesFileName();
    const QString missing = QStringLiteral("没有找到文本编辑器，无法打开%1。").arg(name);
    QString notes = name;
    // Started from the desktop's menu, the current directory is the home
    // folder; the copy installed beside the program then stands in.
    if (!QFileInfo(QDir::current(), name).isFile()) {
        const QString shipped = QDir(lanchou::Shell::programFolder()).filePath(name);
        if (QFileInfo(shipped).isFile()) notes = shipped;
    }
    switch (DesktopTools::openTextFile(notes, laterFailure(missing))) {
        case DesktopTools::Result::Started:
            return;
        case DesktopTools::Result::FileMissing:
            warn(this, QStringLiteral("当前目录中没有找到更新说明文件：\r\n%1")
                           .arg(QDir::toNativeSeparators(QDir::current().absoluteFilePath(name))));
            return;
        case DesktopTools::Result::ProgramMissing:
            warn(this, missing);
            return;
        case DesktopTools::Result::StartFailed:
            warn(this, QStringLiteral("文本编辑器无法启动，未能打开%1。").arg(name));
            return;
    }
}

lanchou::ProgramLauncher::WhenFailed fujia::laterFailure(const QString& text) {
    // A program that started but then reported failure (an opener finding
    // no usable editor, say) gets the same words as one that is not there.
    // This window may be closed by then; the message still comes.
    return [self = QPointer<QWidget>(this), text] { warn(self, text); };
}
