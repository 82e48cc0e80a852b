#include "startup/frmAbout.h"

frmAbout::frmAbout(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("frmAbout")); }
