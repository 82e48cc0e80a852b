#include "startup/NoticePage.h"

#include <QWebEngineSettings>

#include "app/AppInfo.h"
#include "startup/WebEnginePolicy.h"

namespace lanchou {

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

QUrl NoticePage::remoteUrl() {
    // The address is kept without a scheme; it is only ever fetched over TLS.
    return QUrl(QStringLiteral("https://") + QString::fromUtf8(app::kUpdateNoticeAddress));
}

QUrl NoticePage::localUrl() { return QUrl(QStringLiteral("qrc:/lanchou/notice/gonggao.html")); }

void NoticePage::openNotice(bool online) {
    online_ = online;
    setUrl(online ? remoteUrl() : localUrl());
}

void NoticePage::onLoadFinished(bool ok) {
    // Only the notice itself falls back; a link that fails later, or the
    // bundled page, is left as the engine shows it.
    if (!ok && requestedUrl() == remoteUrl()) setUrl(localUrl());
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

}  // namespace lanchou
