#include "converter/hueilv.h"

hueilv::hueilv(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("hueilv")); }
