/*
 * Reads bytes from standard input, which is left open, or from a file opened by path and closed on
 * destruction; each failure becomes a BatchError naming the source.
 */
#include "cli/FdSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/BatchError.h"
#include "cli/Messages.h"

namespace lanchou::cli {

FdSource::FdSource() : fd_(0), owned_(false), name_("standard input") {}

FdSource::FdSource(const std::string& path) : fd_(-1), owned_(true), name_(path) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
        throw BatchError(Format(Tr("%s: cannot open: %s"), path.c_str(), std::strerror(errno)));
    struct stat st;
    // Opening a folder read-only can succeed, so it is rejected here with a clear message instead
    // of failing on the first read.
    if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        throw BatchError(Format(Tr("%s: is a folder, not a CSV file"), path.c_str()));
    }
#ifdef POSIX_FADV_SEQUENTIAL
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
}

FdSource::~FdSource() {
    if (owned_ && fd_ >= 0) ::close(fd_);
}

std::size_t FdSource::read(char* buffer, std::size_t n) {
    for (;;) {
        ssize_t got = ::read(fd_, buffer, n);
        // 0 means end of input, which CsvReader takes as the end.
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno == EINTR) continue;
        throw BatchError(Format(Tr("%s: cannot read: %s"), name_.c_str(), std::strerror(errno)));
    }
}

}  // namespace lanchou::cli
