#include "startup/NoticeEnginePlugin.h"

#include <QCoreApplication>
#include <QQuickWidget>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include "startup/NoticePage.h"
#include "startup/WebEnginePolicy.h"

namespace lanchou::startup {

namespace {

// Every request of every page goes through here, sub-resources included.
class RequestFilter : public QWebEngineUrlRequestInterceptor {
public:
    RequestFilter(NoticeEnginePlugin* engine, QObject* parent)
        : QWebEngineUrlRequestInterceptor(parent), engine_(engine) {}

    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const QByteArray scheme = info.requestUrl().scheme().toLatin1();
        if (!WebEnginePolicy::mayLoad(std::string_view(scheme.constData(), scheme.size()),
                                      engine_ && engine_->online()))
            info.block(true);
    }

private:
    QPointer<NoticeEnginePlugin> engine_;
};

}  // namespace

QWebEngineProfile* NoticeEnginePlugin::profile() {
    if (!profile_) {
        // No storage name: cookies and cache stay in memory, the program
        // keeps no files.
        profile_ = new QWebEngineProfile(qApp);
        profile_->setUrlRequestInterceptor(new RequestFilter(this, profile_));
        profile_->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        profile_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    }
    return profile_;
}

void NoticeEnginePlugin::start() { profile(); }

QWidget* NoticeEnginePlugin::createView(QWidget* parent) {
    auto* view = new QWebEngineView(parent);
    // The view draws the page through a Qt Quick widget that it makes only
    // when the page starts. A window that is already on screen when it gets
    // such a widget is given a new native window, which flickers. With one
    // (never shown) here, the window is made right from the start.
    auto* standIn = new QQuickWidget(view);
    standIn->setObjectName(QStringLiteral("OpenGLStandIn"));
    standIn->setAttribute(Qt::WA_DontShowOnScreen);
    standIn->hide();
    return view;
}

QObject* NoticeEnginePlugin::openNotice(QWidget* view, bool online) {
    auto* webView = qobject_cast<QWebEngineView*>(view);
    if (!webView) return nullptr;
    online_ = online;
    auto* page = new NoticePage(profile(), webView);
    webView->setPage(page);
    page->openNotice(online);
    return page;
}

}  // namespace lanchou::startup
