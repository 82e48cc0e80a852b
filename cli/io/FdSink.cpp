/*
 * Writes bytes to a descriptor: either one the caller passes in and keeps, or one opened here by
 * path and closed here. Each failure becomes a BatchError naming the path or given name, with the
 * system's reason from strerror.
 */
#include "cli/io/FdSink.h"

#include <cerrno>
#include <cstring>

#include "cli/diag/BatchError.h"
#include "cli/diag/Messages.h"
#include "platform/FileDescriptor.h"

namespace lanchou::cli {

FdSink::FdSink(const std::string& path) : fd_(-1), owned_(true), name_(path) {
    // Only something already there is written this way.
    int error = 0;
    fd_ = platform::FileDescriptor::openExistingForWriting(path, error);
    if (fd_ < 0)
        throw BatchError(
            Format(Tr("%s: cannot open for writing: %s"), path.c_str(), std::strerror(error)));
}

FdSink::~FdSink() {
    // Only a descriptor opened here is closed; a borrowed one such as standard output stays open.
    if (owned_ && fd_ >= 0) platform::FileDescriptor::close(fd_);
}

void FdSink::write(const char* data, std::size_t n) {
    int error = 0;
    // writeAll reports failure through error, which strerror turns into the message's reason.
    if (!platform::FileDescriptor::writeAll(fd_, data, n, error))
        throw BatchError(Format(Tr("%s: cannot write: %s"), name_.c_str(), std::strerror(error)));
}

}  // namespace lanchou::cli
