#pragma once

#include <QWidget>

// The update-notice window.
class gengxinggonggao : public QWidget {
    Q_OBJECT

public:
    explicit gengxinggonggao(QWidget* parent = nullptr);
};
