#pragma once

#include <QtPlugin>

class QObject;
class QWidget;

namespace lanchou::startup {

// The web engine side of the update-notice window. It lives in a plug-in of
// its own, loaded once the splash is on screen, so that the program starts
// without loading Qt WebEngine (see WebEngineSetup::engine).
class NoticeEngine {
public:
    virtual ~NoticeEngine() = default;

    // Starts the engine and the program's private in-memory profile.
    virtual void start() = 0;
    // A web view (a QWebEngineView) on `parent`, empty until openNotice.
    virtual QWidget* createView(QWidget* parent) = 0;
    // Starts loading the notice in `view` (made by createView) and returns
    // its page (a QWebEnginePage). Remote pages only when `online`.
    virtual QObject* openNotice(QWidget* view, bool online) = 0;
};

}  // namespace lanchou::startup

#define LanchouNoticeEngine_iid "lanchou.NoticeEngine/1"
Q_DECLARE_INTERFACE(lanchou::startup::NoticeEngine, LanchouNoticeEngine_iid)
