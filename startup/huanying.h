#pragma once

#include <QWidget>

// The splash window.
class huanying : public QWidget {
    Q_OBJECT

public:
    explicit huanying(QWidget* parent = nullptr);
};
