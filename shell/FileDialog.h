#pragma once

#include <QString>

class QWidget;

namespace lanchou::shell {

// Asks the user where to save. The windows call getSaveFileName(); tests
// install a stand-in that names the file the "user" picks.
class FileDialog {
public:
    virtual ~FileDialog() = default;

    // Returns the chosen path, or an empty string when cancelled. The dialog
    // itself confirms replacing an existing file.
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& filter,
                                 const QString& defaultSuffix) = 0;

    static QString getSaveFileName(QWidget* parent, const QString& caption, const QString& filter,
                                   const QString& defaultSuffix) {
        return instance().saveFileName(parent, caption, filter, defaultSuffix);
    }

    static FileDialog& instance();
    static void setInstance(FileDialog* dialog);  // nullptr: back to the real dialog
};

}  // namespace lanchou::shell
