/*
 * Wraps the platform atomic writer as a ByteSink that throws std::system_error. An interrupt
 * cleanup watches the temporary file until a commit succeeds. Each step's result goes through
 * ThrowIfFailed, which turns the failed step into a message naming the final path.
 */
#include "cli/io/AtomicFile.h"

#include <system_error>

#include "cli/diag/Messages.h"

namespace lanchou::cli {
namespace {

using Step = platform::AtomicFileWriter::Step;

void ThrowIfFailed(const platform::AtomicFileWriter& file,
                   const platform::AtomicFileWriter::Result& r) {
    // Success returns quietly. Flush and None keep the general "cannot write to disk" message.
    if (r.ok()) return;
    const char* what = Tr("cannot write to disk");
    switch (r.failedStep) {
        case Step::CreateTemporary:
            what = Tr("cannot create a file in its folder");
            break;
        case Step::Write:
            what = Tr("cannot write");
            break;
        case Step::Permissions:
            what = Tr("cannot set permissions");
            break;
        case Step::Rename:
            what = Tr("cannot replace");
            break;
        case Step::Flush:
        case Step::None:
            break;
    }
    // r.error is read as an errno value in the generic category.
    throw std::system_error(r.error, std::generic_category(), file.path() + ": " + what);
}

}  // namespace

AtomicFile::AtomicFile(std::string path) : file_(std::move(path)) {
    // The watch is set before the status is checked. The status check throws when the temporary
    // file could not be set up.
    cleanup_.watch(file_.temporaryPath());
    ThrowIfFailed(file_, file_.status());
}

void AtomicFile::write(const char* data, std::size_t n) {
    ThrowIfFailed(file_, file_.append(data, n));
}

void AtomicFile::commit() {
    ThrowIfFailed(file_, file_.commit());
    // Reached only after commit succeeds. Clearing the watch means a later signal no longer
    // removes anything under the temporary name.
    cleanup_.watch({});  // the name is free again
}

}  // namespace lanchou::cli
