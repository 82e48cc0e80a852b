/*
 * Reads bytes from standard input or from a file opened here by path, and closes only what it
 * opened. Open and read failures become BatchError messages naming the source.
 */
#include "cli/io/FdSource.h"

#include <cerrno>
#include <cstring>

#include "cli/diag/BatchError.h"
#include "cli/diag/Messages.h"
#include "platform/FileDescriptor.h"

namespace lanchou::cli {

FdSource::FdSource()
    : fd_(platform::FileDescriptor::kStandardInput), owned_(false), name_("standard input") {}

FdSource::FdSource(const std::string& path) : fd_(-1), owned_(true), name_(path) {
    int error = 0;
    fd_ = platform::FileDescriptor::openForReading(path, error);
    if (fd_ >= 0) return;
    // A folder gets its own message instead of the system's wording.
    if (error == EISDIR)
        throw BatchError(Format(Tr("%s: is a folder, not a CSV file"), path.c_str()));
    throw BatchError(Format(Tr("%s: cannot open: %s"), path.c_str(), std::strerror(error)));
}

FdSource::~FdSource() {
    if (owned_ && fd_ >= 0) platform::FileDescriptor::close(fd_);
}

std::size_t FdSource::read(char* buffer, std::size_t n) {
    int error = 0;
    const long got = platform::FileDescriptor::read(fd_, buffer, n, error);
    // A negative count is a failure. Zero passes through unchanged and means the end of input.
    if (got < 0)
        throw BatchError(Format(Tr("%s: cannot read: %s"), name_.c_str(), std::strerror(error)));
    return std::size_t(got);
}

}  // namespace lanchou::cli
