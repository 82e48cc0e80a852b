#include "startup/WebEngineSetup.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QPluginLoader>
#include <cstring>

#include "platform/CurrentProcess.h"
#include "platform/ProgramFolder.h"
#include "startup/NoticeEngine.h"
#include "startup/WebEnginePolicy.h"

// Qt's global shared OpenGL context, as Qt WebEngine itself reaches it.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
QT_END_NAMESPACE

namespace lanchou::startup {

namespace {

bool& onlineFlag() {
    static bool online = true;
    return online;
}

bool& prepared() {
    static bool done = false;
    return done;
}

// "-platform name" on the command line wins over QT_QPA_PLATFORM, as in Qt.
QByteArray platformName(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return argv[i + 1];
    return qgetenv("QT_QPA_PLATFORM");
}

void applyPolicy(const QByteArray& platform) {
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    WebEnginePolicy::Situation situation;
    situation.runningAsRoot = platform::CurrentProcess::runsAsRoot();
    situation.platform = std::string_view(platform.constData(), platform.size());
    situation.chromiumFlags = std::string_view(flags.constData(), flags.size());
    situation.sandboxDisabledByEnvironment =
        qEnvironmentVariableIntValue("QTWEBENGINE_DISABLE_SANDBOX") != 0;
    const WebEnginePolicy policy = WebEnginePolicy::decide(situation);

    if (policy.disableSandbox()) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The program keeps no files: the view's OpenGL drawing would otherwise
    // leave compiled shaders in ~/.cache (its profile is in memory only).
    QCoreApplication::setAttribute(Qt::AA_DisableShaderDiskCache);
    // Mesa keeps a shader cache of its own there as well, for this process
    // and for the engine's GPU process, which inherits the environment.
    qputenv("MESA_SHADER_CACHE_DISABLE", "true");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", QByteArray::fromStdString(policy.chromiumFlags()));
    onlineFlag() = policy.mayGoOnline();
    prepared() = true;
}

QOpenGLContext*& ownShareContext() {
    static QOpenGLContext* context = nullptr;
    return context;
}

void dropShareContext() {
    if (qt_gl_global_share_context() == ownShareContext()) qt_gl_set_global_share_context(nullptr);
    delete ownShareContext();
    ownShareContext() = nullptr;
}

// Qt WebEngine draws through Qt's global shared OpenGL context and crashes
// without one. Qt makes it at start-up when a program links Qt WebEngine,
// which on a software renderer costs more than the rest of the start; made
// here, it is paid behind the splash. Where there is no OpenGL (offscreen,
// no display) creating it fails and the engine draws in software, but it
// still needs the context object, just as Qt's start-up leaves it.
void provideShareContext() {
    if (qt_gl_global_share_context()) return;  // made by Qt at start-up
    auto* context = new QOpenGLContext;
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    ownShareContext() = context;
    qt_gl_set_global_share_context(context);
    // Post-routines run last registered first: the engine, loaded after this,
    // is shut down before its context goes.
    qAddPostRoutine(dropShareContext);
}

}  // namespace

void WebEngineSetup::prepareProcess(int argc, char** argv) {
    applyPolicy(platformName(argc, argv));
}

bool WebEngineSetup::mayGoOnline() { return onlineFlag(); }

QString WebEngineSetup::pluginFolder() { return platform::ProgramFolder::instance().plugins(); }

NoticeEngine* WebEngineSetup::engine() {
    static NoticeEngine* loaded = nullptr;
    static bool tried = false;
    if (tried) return loaded;
    tried = true;
    // The engine reads its environment only when it starts, so a caller
    // that skipped prepareProcess (a test, a tool) is still made safe to run
    // as root here.
    if (!prepared()) applyPolicy(QGuiApplication::platformName().toLatin1());
    provideShareContext();
    QPluginLoader loader(pluginFolder() + QStringLiteral("/lanchou_notice_engine"));
    // The engine's threads outlive any wish to unload it.
    loader.setLoadHints(QLibrary::PreventUnloadHint);
    loaded = qobject_cast<NoticeEngine*>(loader.instance());
    if (!loaded)
        qWarning("The web engine for the update notice is not available: %s",
                 qPrintable(loader.errorString()));
    return loaded;
}

void WebEngineSetup::warmUp() {
    if (NoticeEngine* e = engine()) e->start();
}

}  // namespace lanchou::startup
