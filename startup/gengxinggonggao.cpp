#include "startup/gengxinggonggao.h"

gengxinggonggao::gengxinggonggao(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("gengxinggonggao")); }
