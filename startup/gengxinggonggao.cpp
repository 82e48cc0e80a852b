#include "startup/gengxinggonggao.h"

#include <QTextBrowser>

#include "shell/NoTaskbarEntry.h"
#include "shell/Shell.h"
#include "shell/Twips.h"
#include "shell/WhenOnScreen.h"
#include "shell/WindowRegistry.h"
#include "startup/NoticeAddress.h"
#include "startup/NoticeEngine.h"
#include "startup/NoticeNetwork.h"
#include "startup/WebEngineSetup.h"

using lanchou::shell::twipsRect;
using lanchou::shell::twipsSize;

namespace lanchou::startup {

namespace {

// Upper bound on how long the page waits for the windows to appear.
constexpr int kPageWaitLimitMs = 250;

QWidget* makeView(QWidget* parent) {
    if (lanchou::startup::NoticeEngine* engine = lanchou::startup::WebEngineSetup::engine())
        return engine->createView(parent);
    // Without the web engine (a broken installation) the bundled notice is
    // still shown, as plain rich text.
    auto* text = new QTextBrowser(parent);
    text->setOpenLinks(false);
    text->setFrameShape(QFrame::NoFrame);
    text->setSource(lanchou::startup::NoticeAddress::local());
    return text;
}

}  // namespace

gengxinggonggao::gengxinggonggao(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), WebBrowser1_(makeView(this)) {
    setObjectName(QStringLiteral("gengxinggonggao"));
    setWindowTitle(QStringLiteral("Form1"));
    setWindowIcon(lanchou::shell::Shell::icon());
    lanchou::shell::NoTaskbarEntry::apply(this);
    setFixedSize(shell::twipsSize(7800, 4950));
    lanchou::shell::Shell::centerOnScreen(this);

    // Larger than the window: the right and bottom strips are cut off.
    WebBrowser1_->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1_->setGeometry(shell::twipsRect(0, 0, 8050, 5050));
    WebBrowser1_->setContextMenuPolicy(Qt::NoContextMenu);
    WebBrowser1_->hide();

    // Navigating is asked for here but done once the payroll window and this
    // one are on screen: making the web view blocks the user-interface thread
    // for a while, and the payroll window must not wait for it.
    QList<QWidget*> waitFor{this};
    if (QWidget* payroll =
            lanchou::shell::WindowRegistry::instance().window(lanchou::shell::WindowId::zhujiemian))
        waitFor.prepend(payroll);
    lanchou::shell::WhenOnScreen::run(waitFor, this, kPageWaitLimitMs, [this] { startPage(); });
}

void gengxinggonggao::startPage() {
    const bool wasActive = isActiveWindow();
    if (lanchou::startup::NoticeEngine* engine = lanchou::startup::WebEngineSetup::engine())
        page_ = engine->openNotice(WebBrowser1_,
                                   lanchou::startup::NoticeNetwork::instance().mayGoOnline());
    // Showing the view turns this into an OpenGL window, which Qt does by
    // making a new native window; keep it in front as before.
    WebBrowser1_->show();
    if (wasActive && isVisible()) {
        raise();
        activateWindow();
    }
    emit pageStarted();
}

}  // namespace lanchou::startup
