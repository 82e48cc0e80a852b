#include "startup/gengxinggonggao.h"

#include <QWebEngineView>

#include "app/Shell.h"
#include "app/Twips.h"
#include "app/WindowRegistry.h"
#include "startup/NoTaskbarEntry.h"
#include "startup/NoticePage.h"
#include "startup/WebEngineSetup.h"
#include "startup/WhenOnScreen.h"

using lanchou::twipsRect;
using lanchou::twipsSize;

namespace {

// Upper bound on how long the page waits for the windows to appear.
constexpr int kPageWaitLimitMs = 250;

}  // namespace

gengxinggonggao::gengxinggonggao(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      WebBrowser1_(new QWebEngineView(this)) {
    setObjectName(QStringLiteral("gengxinggonggao"));
    setWindowTitle(QStringLiteral("Form1"));
    setWindowIcon(lanchou::Shell::icon());
    lanchou::NoTaskbarEntry::apply(this);
    setFixedSize(twipsSize(7800, 4950));
    lanchou::Shell::centerOnScreen(this);

    // Larger than the window: the right and bottom strips are cut off.
    WebBrowser1_->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1_->setGeometry(twipsRect(0, 0, 8050, 5050));
    WebBrowser1_->setContextMenuPolicy(Qt::NoContextMenu);
    WebBrowser1_->hide();

    // Navigating is asked for here but done once the payroll window and this
    // one are on screen: making the web view blocks the user-interface thread
    // for a while, and the payroll window must not wait for it.
    QList<QWidget*> waitFor{this};
    if (QWidget* payroll =
            lanchou::WindowRegistry::instance().window(lanchou::WindowId::zhujiemian))
        waitFor.prepend(payroll);
    lanchou::WhenOnScreen::run(waitFor, this, kPageWaitLimitMs, [this] { startPage(); });
}

void gengxinggonggao::startPage() {
    const bool wasActive = isActiveWindow();
    page_ = new lanchou::NoticePage(lanchou::WebEngineSetup::profile(), WebBrowser1_);
    WebBrowser1_->setPage(page_);
    page_->openNotice(lanchou::WebEngineSetup::mayGoOnline());
    // Showing the view turns this into an OpenGL window, which Qt does by
    // making a new native window; keep it in front as before.
    WebBrowser1_->show();
    if (wasActive && isVisible()) {
        raise();
        activateWindow();
    }
    emit pageStarted();
}
