#pragma once

#include <QWidget>

class QWebEngineView;

namespace lanchou {
class NoticePage;
}

// The update-notice window: a borderless window filled by a web view with
// our notice page.
class gengxinggonggao : public QWidget {
    Q_OBJECT

public:
    explicit gengxinggonggao(QWidget* parent = nullptr);

    QWebEngineView* WebBrowser1() const { return WebBrowser1_; }
    // Null until the page has been started (see the constructor).
    lanchou::NoticePage* page() const { return page_; }

signals:
    void pageStarted();

private:
    void startPage();

    QWebEngineView* WebBrowser1_;
    lanchou::NoticePage* page_ = nullptr;
};
