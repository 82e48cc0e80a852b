#pragma once

#include <QWidget>

// The currency converter.
class hueilv : public QWidget {
    Q_OBJECT

public:
    explicit hueilv(QWidget* parent = nullptr);
};
