#pragma once

#include "shell/FileDialog.h"

namespace lanchou::shell {

// The save dialog on screen: Qt's own, which keeps no history.
class WidgetFileDialog : public FileDialog {
public:
    QString saveFileName(QWidget* parent, const QString& caption, const QString& filter,
                         const QString& defaultSuffix) override;
};

}  // namespace lanchou::shell
