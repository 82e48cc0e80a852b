#include "shell/WidgetFileDialog.h"

#include <QFileDialog>
#include <QSettings>

namespace lanchou::shell {

namespace {

// Qt's file dialog keeps its history (last folder, recent places, view) in
// a settings file of the user's; this program keeps no files, so those
// settings are pointed at a path below a device, where no file can be made.
void keepNoDialogHistory() {
    static const bool done = [] {
        for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
        return true;
    }();
    Q_UNUSED(done);
}

}  // namespace

QString WidgetFileDialog::saveFileName(QWidget* parent, const QString& caption,
                                       const QString& filter, const QString& defaultSuffix) {
    keepNoDialogHistory();
    QFileDialog dialog(parent, caption, QString(), filter);
    // Qt's own dialog, in Chinese like the rest; a desktop's native one
    // would record the file in the desktop's list of recent files.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace lanchou::shell
