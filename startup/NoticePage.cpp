#include "startup/NoticePage.h"

#include <QWebEngineSettings>

#include "startup/NoticeAddress.h"
#include "startup/WebEnginePolicy.h"

namespace lanchou::startup {

NoticePage::NoticePage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent) {
    // An unreachable page shows our own notice instead of the engine's error
    // page, so the error page would only flash.
    settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    // windowCloseRequested is deliberately left unconnected: only Exit in the
    // payroll window closes the notice.
    connect(this, &QWebEnginePage::loadFinished, this, &NoticePage::onLoadFinished);
}

void NoticePage::openNotice(bool online) {
    online_ = online;
    setUrl(online ? NoticeAddress::remote() : NoticeAddress::local());
}

void NoticePage::onLoadFinished(bool ok) {
    // Only the notice itself falls back; a link that fails later, or the
    // bundled page, is left as the engine shows it.
    if (!ok && requestedUrl() == NoticeAddress::remote()) setUrl(NoticeAddress::local());
}

QWebEnginePage* NoticePage::createWindow(WebWindowType) { return nullptr; }

bool NoticePage::acceptNavigationRequest(const QUrl& url, NavigationType, bool) {
    const QByteArray scheme = url.scheme().toLatin1();
    return WebEnginePolicy::mayLoad(std::string_view(scheme.constData(), scheme.size()), online_);
}

void NoticePage::javaScriptAlert(const QUrl&, const QString&) {}

bool NoticePage::javaScriptConfirm(const QUrl&, const QString&) { return false; }

bool NoticePage::javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) {
    return false;
}

}  // namespace lanchou::startup
