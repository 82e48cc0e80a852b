/*
 * Chooses where results go: standard output, a device or a FIFO is written directly through
 * FdSink, while a regular or missing file goes through AtomicFile so that commit replaces it
 * whole. A target that is the input file itself is refused.
 */
#include "cli/OutputFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "cli/BatchError.h"
#include "cli/Messages.h"

namespace lanchou::cli {
namespace {

// Compares device and inode, so a second path or hard link to the input is caught as well.
bool SameRegularFile(const struct stat& a, const struct stat& b) {
    return S_ISREG(a.st_mode) && S_ISREG(b.st_mode) && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

[[noreturn]] void RefuseInput(const std::string& name) {
    throw BatchError(
        Format(Tr("%s: is the input file; write the results to another file"), name.c_str()));
}

}  // namespace

OutputFile::OutputFile(const std::string& path, const std::string& inputPath) {
    struct stat in;
    // An empty input path means input is standard input; if its details cannot be read, the
    // same-file checks are skipped.
    const bool inputKnown =
        inputPath.empty() ? ::fstat(0, &in) == 0 : ::stat(inputPath.c_str(), &in) == 0;
    if (path.empty()) {
        struct stat out;
        // "INPUT >> INPUT" would read its own results without end.
        if (inputKnown && ::fstat(1, &out) == 0 && SameRegularFile(in, out))
            RefuseInput(Tr("standard output"));
        stream_ = std::make_unique<FdSink>(1, Tr("standard output"));
        return;
    }
    struct stat out;
    if (::stat(path.c_str(), &out) == 0) {
        if (S_ISDIR(out.st_mode))
            throw BatchError(Format(Tr("%s: is a folder, not a file"), path.c_str()));
        if (inputKnown && SameRegularFile(in, out)) RefuseInput(path);
        // A device or FIFO cannot be renamed over, so it is opened and written in place.
        if (S_ISCHR(out.st_mode) || S_ISFIFO(out.st_mode)) {
            stream_ = std::make_unique<FdSink>(path);
            return;
        }
        if (!S_ISREG(out.st_mode))
            throw BatchError(
                Format(Tr("%s: is neither a file nor a character device or FIFO"), path.c_str()));
    } else if (errno != ENOENT) {
        throw BatchError(Format("%s: %s", path.c_str(), std::strerror(errno)));
    }
    atomic_ = std::make_unique<AtomicFile>(path);
}

void OutputFile::commit() {
    // Stream output has nothing to commit.
    if (atomic_) atomic_->commit();
}

}  // namespace lanchou::cli
