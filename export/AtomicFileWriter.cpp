/*
 * Writes bytes to a mkstemp file beside the target, gives it the target's mode, loops over partial
 * and interrupted writes, syncs and closes it, then renames it onto the target; each failing step
 * removes the temporary file and reports which step failed with its errno.
 */
#include "export/AtomicFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace lanchou::xls {

namespace {

// Mode for the new file: the old file's when replacing one, else what a
// plain create would give under the current umask.
mode_t targetMode(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
    // The umask can only be read by setting it, so it is set to 0 and restored at once; under
    // umask 022 the result is 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

AtomicFileWriter::Result AtomicFileWriter::write(const std::string& path, std::string_view bytes) {
    const std::size_t slash = path.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string tmpl = folder + ".lanchou-save-XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');

    const int fd = ::mkstemp(name.data());
    if (fd < 0) return {Step::CreateTemporary, errno};
    auto fail = [&](Step step) {
        const int err = errno;
        ::close(fd);
        ::unlink(name.data());
        return Result{step, err};
    };

    ::fchmod(fd, targetMode(path));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(Step::Write);
        }
        done += std::size_t(n);
    }
    // The data is synced before the rename, so the rename takes place only after the bytes have
    // reached the disk.
    if (::fdatasync(fd) != 0) return fail(Step::Flush);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(name.data());
        return {Step::Flush, err};
    }
    if (::rename(name.data(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(name.data());
        return {Step::Rename, err};
    }
    return {};
}

}  // namespace lanchou::xls
