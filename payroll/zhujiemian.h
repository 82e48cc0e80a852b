#pragma once

#include <QWidget>

// The payroll window: 21 entries, 12 results, the main window.
class zhujiemian : public QWidget {
    Q_OBJECT

public:
    explicit zhujiemian(QWidget* parent = nullptr);
};
