#include "shell/FileDialog.h"

#include <QFileDialog>
#include <QList>
#include <QSettings>

namespace lanchou::shell {

namespace {
struct TestHooks {
    QStringList queued;
    bool autoCancel = false;
    QList<FileDialog::Record> history;
};
TestHooks& hooks() {
    static TestHooks h;
    return h;
}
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

QString FileDialog::getSaveFileName(QWidget* parent, const QString& caption, const QString& filter,
                                    const QString& defaultSuffix) {
    TestHooks& h = hooks();
    h.history.append({caption, filter, defaultSuffix});
    if (!h.queued.isEmpty()) return h.queued.takeFirst();
    if (h.autoCancel) return {};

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

void FileDialog::setNextFileName(const QString& path) { hooks().queued.append(path); }
void FileDialog::setAutoCancel(bool on) { hooks().autoCancel = on; }
const QList<FileDialog::Record>& FileDialog::history() { return hooks().history; }
void FileDialog::clearHistory() {
    hooks().history.clear();
    hooks().queued.clear();
}

}  // namespace lanchou::shell
