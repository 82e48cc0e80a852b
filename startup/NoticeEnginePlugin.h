#pragma once

#include <QObject>
#include <QPointer>

#include "startup/NoticeEngine.h"

class QWebEngineProfile;

namespace lanchou::startup {

// The notice's web engine as a plug-in: Qt WebEngine is loaded only with it.
class NoticeEnginePlugin : public QObject, public NoticeEngine {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID LanchouNoticeEngine_iid)
    Q_INTERFACES(lanchou::startup::NoticeEngine)

public:
    void start() override;
    QWidget* createView(QWidget* parent) override;
    QObject* openNotice(QWidget* view, bool online) override;

    // Read by the profile's request filter for every request.
    bool online() const { return online_; }

private:
    QWebEngineProfile* profile();

    QPointer<QWebEngineProfile> profile_;
    bool online_ = false;
};

}  // namespace lanchou::startup
