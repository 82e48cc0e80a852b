#include "startup/WebEngineSetup.h"

#include <QApplication>
#include <QByteArray>
#include <QGuiApplication>
#include <QPointer>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <cstring>

#include "startup/WebEnginePolicy.h"

#if defined(__unix__)
#include <unistd.h>
#endif

namespace lanchou {

namespace {

bool& onlineFlag() {
    static bool online = true;
    return online;
}

bool& prepared() {
    static bool done = false;
    return done;
}

bool runningAsRoot() {
#if defined(__unix__)
    return geteuid() == 0;
#else
    return false;
#endif
}

// "-platform name" on the command line wins over QT_QPA_PLATFORM, as in Qt.
QByteArray platformName(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return argv[i + 1];
    return qgetenv("QT_QPA_PLATFORM");
}

// Every request of every page goes through here, sub-resources included.
class RequestFilter : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const QByteArray scheme = info.requestUrl().scheme().toLatin1();
        if (!WebEnginePolicy::mayLoad(std::string_view(scheme.constData(), scheme.size()),
                                      WebEngineSetup::mayGoOnline()))
            info.block(true);
    }
};

void applyPolicy(const QByteArray& platform) {
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    WebEnginePolicy::Situation situation;
    situation.runningAsRoot = runningAsRoot();
    situation.platform = std::string_view(platform.constData(), platform.size());
    situation.chromiumFlags = std::string_view(flags.constData(), flags.size());
    situation.sandboxDisabledByEnvironment =
        qEnvironmentVariableIntValue("QTWEBENGINE_DISABLE_SANDBOX") != 0;
    const WebEnginePolicy policy = WebEnginePolicy::decide(situation);

    if (policy.disableSandbox()) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", QByteArray::fromStdString(policy.chromiumFlags()));
    onlineFlag() = policy.mayGoOnline();
    prepared() = true;
}

}  // namespace

void WebEngineSetup::prepareProcess(int argc, char** argv) {
    applyPolicy(platformName(argc, argv));
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

bool WebEngineSetup::mayGoOnline() { return onlineFlag(); }

void WebEngineSetup::setMayGoOnlineForTesting(bool online) { onlineFlag() = online; }

QWebEngineProfile* WebEngineSetup::profile() {
    static QPointer<QWebEngineProfile> shared;
    if (!shared) {
        // The engine reads its environment only when it starts, so a caller
        // that skipped prepareProcess (a test, a tool) is still made safe to
        // run as root here.
        if (!prepared()) applyPolicy(QGuiApplication::platformName().toLatin1());
        // No storage name: cookies and cache stay in memory, the program
        // keeps no files.
        shared = new QWebEngineProfile(qApp);
        shared->setUrlRequestInterceptor(new RequestFilter(shared));
        shared->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        shared->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    }
    return shared;
}

}  // namespace lanchou
