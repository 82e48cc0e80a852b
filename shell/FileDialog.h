#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace lanchou::shell {

// Save-file dialog seam. Tests queue the name the "user" picks; an empty
// name stands for a cancelled dialog.
class FileDialog {
public:
    struct Record {
        QString caption;
        QString filter;
        QString defaultSuffix;
    };

    // Returns the chosen path, or an empty string when cancelled. The dialog
    // itself confirms replacing an existing file.
    static QString getSaveFileName(QWidget* parent, const QString& caption, const QString& filter,
                                   const QString& defaultSuffix);

    static void setNextFileName(const QString& path);
    static void setAutoCancel(bool on);  // nothing queued: behave as cancelled
    static const QList<Record>& history();
    static void clearHistory();
};

}  // namespace lanchou::shell
