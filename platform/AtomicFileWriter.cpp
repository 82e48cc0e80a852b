#include "platform/AtomicFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace lanchou::platform {

namespace {

// Mode for the new file: the old file's when replacing one, else what a
// plain create would give under the current umask.
mode_t targetMode(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Follows `path` through symbolic links to the name that is not one, also
// when it names nothing yet (a link to a file still to be made). False with
// errno set on a loop or an unreadable link.
bool resolveLinks(std::string& path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        std::vector<char> target(std::max<std::size_t>(std::size_t(st.st_size), 256) + 1);
        ssize_t n;
        while ((n = ::readlink(path.c_str(), target.data(), target.size())) >= 0 &&
               std::size_t(n) == target.size())
            target.resize(target.size() * 2);
        if (n < 0) return false;
        const std::string link(target.data(), std::size_t(n));
        if (link.empty()) {
            errno = ENOENT;
            return false;
        }
        path = link.front() == '/' ? link : folderOf(path) + "/" + link;
    }
    errno = ELOOP;
    return false;
}

}  // namespace

AtomicFileWriter::Result AtomicFileWriter::write(const std::string& path, std::string_view bytes) {
    AtomicFileWriter file(path);
    if (!file.status().ok()) return file.status();
    if (const Result r = file.append(bytes.data(), bytes.size()); !r.ok()) return r;
    return file.commit();
}

AtomicFileWriter::AtomicFileWriter(std::string path) : path_(std::move(path)), target_(path_) {
    // Through a symbolic link, the file it leads to is replaced, not the link.
    if (!resolveLinks(target_)) {
        status_ = {Step::CreateTemporary, errno};
        return;
    }
    // A name of fixed length: a target name near the system's limit still
    // leaves room for it.
    const std::size_t slash = target_.rfind('/');
    const std::string prefix = slash == std::string::npos ? "" : target_.substr(0, slash + 1);
    const std::string pattern = prefix + ".lanchou-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) {
        status_ = {Step::CreateTemporary, errno};
        return;
    }
    tempPath_.assign(name.data());
}

AtomicFileWriter::~AtomicFileWriter() {
    if (!committed_) discard();
}

void AtomicFileWriter::discard() noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
    tempPath_.clear();
}

AtomicFileWriter::Result AtomicFileWriter::fail(Step step) {
    status_ = {step, errno};
    discard();
    return status_;
}

AtomicFileWriter::Result AtomicFileWriter::append(const char* data, std::size_t n) {
    if (!status_.ok() || committed_) return status_;
    while (n > 0) {
        const ssize_t put = ::write(fd_, data, n);
        if (put < 0) {
            if (errno == EINTR) continue;
            return fail(Step::Write);
        }
        data += put;
        n -= std::size_t(put);
    }
    return status_;
}

AtomicFileWriter::Result AtomicFileWriter::commit() {
    if (!status_.ok() || committed_) return status_;
    // mkstemp makes the file private; give it the mode the old file had, or
    // the usual one for a new file.
    if (::fchmod(fd_, targetMode(target_)) != 0) return fail(Step::Permissions);
    if (::fsync(fd_) != 0) return fail(Step::Flush);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return fail(Step::Flush);
    if (::rename(tempPath_.c_str(), target_.c_str()) != 0) return fail(Step::Rename);
    committed_ = true;
    tempPath_.clear();
    // Make the rename itself durable.
    const int dir = ::open(folderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return status_;
}

}  // namespace lanchou::platform
