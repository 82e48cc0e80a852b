#pragma once

#include <QWidget>

namespace lanchou::startup {

// The update-notice window: a borderless window filled by a web view with
// our notice page.
class gengxinggonggao : public QWidget {
    Q_OBJECT

public:
    explicit gengxinggonggao(QWidget* parent = nullptr);

    // A QWebEngineView; a plain text view of the bundled notice when the
    // web engine cannot be loaded.
    QWidget* WebBrowser1() const { return WebBrowser1_; }
    // The web page (a QWebEnginePage); null until it has been started (see
    // the constructor), and without the web engine.
    QObject* page() const { return page_; }

signals:
    void pageStarted();

private:
    void startPage();

    QWidget* WebBrowser1_;
    QObject* page_ = nullptr;
};

}  // namespace lanchou::startup
