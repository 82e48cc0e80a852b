#include "shell/FileDialog.h"

#include "shell/WidgetFileDialog.h"

namespace lanchou::shell {

namespace {
FileDialog*& current() {
    static FileDialog* dialog = nullptr;
    return dialog;
}
}  // namespace

FileDialog& FileDialog::instance() {
    static WidgetFileDialog widget;
    return current() ? *current() : widget;
}

void FileDialog::setInstance(FileDialog* dialog) { current() = dialog; }

}  // namespace lanchou::shell
