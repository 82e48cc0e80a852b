#include "payroll/zhujiemian.h"

zhujiemian::zhujiemian(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("zhujiemian")); }
