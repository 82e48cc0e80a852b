#pragma once

#include <QWidget>

// The extras window.
class fujia : public QWidget {
    Q_OBJECT

public:
    explicit fujia(QWidget* parent = nullptr);
};
