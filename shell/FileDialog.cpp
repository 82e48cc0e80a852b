#include "shell/FileDialog.h"

#include "platform/Replaceable.h"
#include "shell/WidgetFileDialog.h"

namespace lanchou::shell {

FileDialog& FileDialog::instance() {
    static WidgetFileDialog widget;
    return platform::Replaceable<FileDialog>::orReal(widget);
}

void FileDialog::setInstance(FileDialog* dialog) {
    platform::Replaceable<FileDialog>::replace(dialog);
}

}  // namespace lanchou::shell
