/*
 * Thin POSIX layer behind FileDescriptor: each call hands failures back as errno in `error`, and
 * descriptors are opened close-on-exec so started programs do not inherit them.
 */
#include "platform/FileDescriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace lanchou::platform {

int FileDescriptor::openForReading(const std::string& path, int& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    struct stat st;
    // open() succeeds on a folder for reading, so fstat catches it; a failed fstat leaves the
    // descriptor returned.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        error = EISDIR;
        return -1;
    }
#ifdef POSIX_FADV_SEQUENTIAL
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    return fd;
}

int FileDescriptor::openExistingForWriting(const std::string& path, int& error) {
    int fd;
    do {
        // O_NOCTTY keeps a terminal device from becoming the controlling terminal; the open is
        // retried when a signal interrupts it.
        fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) error = errno;
    return fd;
}

long FileDescriptor::read(int fd, char* buffer, std::size_t n, int& error) {
    for (;;) {
        const ssize_t got = ::read(fd, buffer, n);
        if (got >= 0) return long(got);
        if (errno == EINTR) continue;
        error = errno;
        return -1;
    }
}

bool FileDescriptor::writeAll(int fd, const char* data, std::size_t n, int& error) {
    while (n > 0) {
        const ssize_t put = ::write(fd, data, n);
        if (put < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        // A short write advances past the bytes taken and loops for the rest.
        data += put;
        n -= std::size_t(put);
    }
    return true;
}

void FileDescriptor::close(int fd) { ::close(fd); }

bool FileDescriptor::isTerminal(int fd) { return ::isatty(fd) == 1; }

}  // namespace lanchou::platform
