#include "startup/huanying.h"

huanying::huanying(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("huanying")); }
