#include "startup/fujia.h"

fujia::fujia(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("fujia")); }
