/*
 * Writes bytes to a file descriptor, either one opened here from a path and closed on destruction,
 * or one passed in and left open.
 */
#include "cli/FdSink.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/BatchError.h"
#include "cli/Messages.h"

namespace lanchou::cli {

FdSink::FdSink(const std::string& path) : fd_(-1), owned_(true), name_(path) {
    // No O_CREAT: only something already there is written this way.
    do {
        // Opening is retried after a signal, since opening a FIFO for writing can block until a
        // reader appears.
        fd_ = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0)
        throw BatchError(
            Format(Tr("%s: cannot open for writing: %s"), path.c_str(), std::strerror(errno)));
}

FdSink::~FdSink() {
    if (owned_ && fd_ >= 0) ::close(fd_);
}

void FdSink::write(const char* data, std::size_t n) {
    while (n > 0) {
        // Partial writes go on from where they stopped.
        ssize_t put = ::write(fd_, data, n);
        if (put < 0) {
            if (errno == EINTR) continue;
            throw BatchError(
                Format(Tr("%s: cannot write: %s"), name_.c_str(), std::strerror(errno)));
        }
        data += put;
        n -= static_cast<std::size_t>(put);
    }
}

}  // namespace lanchou::cli
