/*
 * Writes a file so that its path shows either the old content or all of the new. Bytes go to a
 * hidden temporary beside the target, and commit sets its mode, syncs it, renames it over the
 * target and syncs the folder. Until the rename succeeds, the destructor closes and deletes the
 * temporary, so a throw leaves the target as it was.
 */
#include "cli/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

namespace lanchou::batch {
namespace {

// Reports errno as it stands, so it is called right after the failing system call.
[[noreturn]] void Fail(const std::string& path, const char* what) {
    throw std::system_error(errno, std::generic_category(), path + ": " + what);
}

// "a.csv" gives ".", "/a.csv" gives "/", "out/a.csv" gives "out".
std::string FolderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {
    auto slash = path_.find_last_of('/');
    std::string base = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    std::string prefix = slash == std::string::npos ? "" : path_.substr(0, slash + 1);
    // The temporary sits in the target's own folder so the rename stays within one file system;
    // "out/a.csv" becomes "out/.a.csv.tmpXXXXXX".
    tempPath_ = prefix + "." + base + ".tmpXXXXXX";
    // mkostemp overwrites the X's in place, so it gets a writable NUL-terminated copy, and the
    // final name is read back from it.
    std::vector<char> name(tempPath_.begin(), tempPath_.end());
    name.push_back('\0');
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) Fail(path_, "cannot create a file in its folder");
    tempPath_.assign(name.data());
}

AtomicFile::~AtomicFile() {
    if (!committed_) discard();
}

void AtomicFile::discard() noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
    tempPath_.clear();
}

void AtomicFile::write(const char* data, std::size_t n) {
    while (n > 0) {
        // A write may take fewer bytes than asked; the loop goes on from where it stopped and
        // retries after a signal.
        ssize_t put = ::write(fd_, data, n);
        if (put < 0) {
            if (errno == EINTR) continue;
            Fail(path_, "cannot write");
        }
        data += put;
        n -= static_cast<std::size_t>(put);
    }
}

void AtomicFile::commit() {
    // mkstemp makes the file private; give it the mode the old file had, or
    // the usual one for a new file.
    struct stat old;
    mode_t mode;
    if (::stat(path_.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        // umask can only be read by setting it, so it is set and put straight back.
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd_, mode) != 0) Fail(path_, "cannot set permissions");
    if (::fsync(fd_) != 0) Fail(path_, "cannot write to disk");
    if (::close(fd_) != 0) {
        // The descriptor is gone after close, even a failing one, so it is dropped before throwing
        // to keep discard from closing it again.
        fd_ = -1;
        Fail(path_, "cannot write to disk");
    }
    fd_ = -1;
    // On failure committed_ stays false and the temporary name is kept, so the destructor deletes
    // the temporary.
    if (::rename(tempPath_.c_str(), path_.c_str()) != 0) Fail(path_, "cannot replace");
    committed_ = true;
    tempPath_.clear();
    // Make the rename itself durable.
    int dir = ::open(FolderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: a folder that cannot be opened or synced does not fail the commit.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace lanchou::batch
