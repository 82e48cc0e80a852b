#pragma once

#include <QWebEnginePage>

namespace lanchou::startup {

// The page of the update-notice window. It shows our notice over https, or
// the notice bundled with the program when it may not go online or the
// remote page cannot be loaded. Pages may not open windows, close ours,
// show dialogs or leave for other schemes.
class NoticePage : public QWebEnginePage {
    Q_OBJECT

public:
    explicit NoticePage(QWebEngineProfile* profile, QObject* parent = nullptr);

    // Starts loading the notice; returns at once.
    void openNotice(bool online);

protected:
    QWebEnginePage* createWindow(WebWindowType type) override;
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg,
                          const QString& defaultValue, QString* result) override;

private:
    void onLoadFinished(bool ok);

    bool online_ = false;
};

}  // namespace lanchou::startup
