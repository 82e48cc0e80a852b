#include "startup/huanying.h"

#include <QCloseEvent>
#include <QDir>
#include <QImageReader>
#include <QPainter>
#include <QTimer>

#include "shell/AppInfo.h"
#include "shell/NoFrame.h"
#include "shell/NoTaskbarEntry.h"
#include "shell/Shell.h"
#include "shell/Twips.h"
#include "shell/WhenOnScreen.h"
#include "shell/WindowRegistry.h"
#include "startup/WebEngineSetup.h"

using lanchou::shell::twipsSize;
using lanchou::shell::WindowId;
using lanchou::shell::WindowRegistry;

namespace lanchou::startup {

namespace {

constexpr int kSplashMs = 2700;
constexpr int kEngineWaitLimitMs = 2000;

// The file is a picture whatever its name says; a missing or unreadable one
// gives a null pixmap and the splash goes on without it.
QPixmap loadSplashPicture() {
    QImageReader reader(
        QDir(lanchou::shell::Shell::programFolder()).filePath(lanchou::shell::kSplashPictureFile));
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

}  // namespace

huanying::huanying(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), Timer1_(new QTimer(this)) {
    setObjectName(QStringLiteral("huanying"));
    setWindowTitle(QStringLiteral("Form1"));
    setWindowIcon(lanchou::shell::Shell::icon());
    lanchou::shell::NoTaskbarEntry::apply(this);
    lanchou::shell::NoFrame::apply(this);

    setFixedSize(shell::twipsSize(6750, 4800));
    picture_ = loadSplashPicture();
    lanchou::shell::Shell::centerOnScreen(this);

    Timer1_->setObjectName(QStringLiteral("Timer1"));
    Timer1_->setSingleShot(true);
    Timer1_->setInterval(kSplashMs);
    connect(Timer1_, &QTimer::timeout, this, &huanying::Timer1_Timer);
    Timer1_->start();

    // Starting the web engine stalls the user-interface thread for a moment;
    // doing it behind the finished splash keeps that stall out of the tick.
    // The limit is generous: a Wayland compositor shows a window only after
    // a round trip, which on a busy machine takes a while, and the engine
    // started before that would keep the splash from being painted at all.
    lanchou::shell::WhenOnScreen::run({this}, this, kEngineWaitLimitMs,
                                      [] { lanchou::startup::WebEngineSetup::warmUp(); });
}

void huanying::Timer1_Timer() {
    if (ticked_) return;
    ticked_ = true;
    Timer1_->stop();
    auto& registry = shell::WindowRegistry::instance();
    registry.show(shell::WindowId::zhujiemian);
    registry.show(shell::WindowId::gengxinggonggao);  // shown last, so in front
    close();
}

void huanying::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    // At its own size from the top-left corner: never stretched or tiled;
    // the rest keeps the window's background colour.
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}

void huanying::closeEvent(QCloseEvent* event) {
    // Until the tick, nothing the user does may end the splash: closing it
    // early would leave the program running with no window at all.
    if (!ticked_ && event->spontaneous()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

}  // namespace lanchou::startup
