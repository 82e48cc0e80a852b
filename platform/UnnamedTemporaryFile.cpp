/*
 * Makes a scratch file reached only through its descriptor, preferring O_TMPFILE and falling back
 * to mkstemp followed by unlink. It reads the file by offset and closes the descriptor when the
 * object goes.
 */
#include "platform/UnnamedTemporaryFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace lanchou::platform {

UnnamedTemporaryFile::UnnamedTemporaryFile() : UnnamedTemporaryFile(temporaryFolder()) {}

UnnamedTemporaryFile::UnnamedTemporaryFile(const std::string& folder) {
#ifdef O_TMPFILE
    // O_TMPFILE opens the folder itself and yields a file that never had a name; mode 0600 keeps
    // it to the owner.
    fd_ = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // Where the file system lacks O_TMPFILE support this fails, and the named route below is
    // tried.
    if (fd_ >= 0) return;
#endif
    std::string name = folder + "/lanchou-scratch-XXXXXX";
    fd_ = ::mkstemp(name.data());
    if (fd_ >= 0) {
        ::unlink(name.c_str());
    } else {
        // Only the mkstemp failure is recorded; the descriptor stays -1, so ok() is false.
        error_ = errno;
    }
}

UnnamedTemporaryFile::~UnnamedTemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::string UnnamedTemporaryFile::openablePath() const {
    // Names the descriptor itself (descriptor 7 gives /proc/self/fd/7), so it opens only while the
    // file is open in this process.
    return "/proc/self/fd/" + std::to_string(fd_);
}

long UnnamedTemporaryFile::readAt(std::uint64_t offset, char* buffer, std::size_t n,
                                  int& error) const {
    for (;;) {
        // pread leaves the file position alone, so reads at different offsets do not disturb one
        // another.
        const ssize_t got = ::pread(fd_, buffer, n, off_t(offset));
        if (got >= 0) return long(got);
        // A read cut short by a signal is retried.
        if (errno == EINTR) continue;
        error = errno;
        return -1;
    }
}

std::string UnnamedTemporaryFile::temporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

}  // namespace lanchou::platform
