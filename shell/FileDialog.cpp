#include "shell/FileDialog.h"

#include <QFileDialog>
#include <QList>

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
}  // namespace

QString FileDialog::getSaveFileName(QWidget* parent, const QString& caption, const QString& filter,
                                    const QString& defaultSuffix) {
    TestHooks& h = hooks();
    h.history.append({caption, filter, defaultSuffix});
    if (!h.queued.isEmpty()) return h.queued.takeFirst();
    if (h.autoCancel) return {};

    QFileDialog dialog(parent, caption, QString(), filter);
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
