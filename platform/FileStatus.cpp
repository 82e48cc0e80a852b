/*
 * Builds FileStatus values from stat and fstat results through the friend FileStatusFromStat,
 * which alone may call the private constructor. It sorts the mode into a Kind, anything unlisted
 * such as sockets or block devices becoming Other, and keeps size, device and inode.
 */
#include "platform/FileStatus.h"

#include <sys/stat.h>

#include <cerrno>

namespace lanchou::platform {

struct FileStatusFromStat {
    static FileStatus make(const struct stat& st) {
        FileStatus::Kind kind = FileStatus::Kind::Other;
        if (S_ISREG(st.st_mode)) {
            kind = FileStatus::Kind::Regular;
        } else if (S_ISDIR(st.st_mode)) {
            kind = FileStatus::Kind::Folder;
        } else if (S_ISCHR(st.st_mode)) {
            kind = FileStatus::Kind::CharacterDevice;
        } else if (S_ISFIFO(st.st_mode)) {
            kind = FileStatus::Kind::Fifo;
        }
        return FileStatus(kind, std::uint64_t(st.st_size), std::uint64_t(st.st_dev),
                          std::uint64_t(st.st_ino));
    }
};

std::optional<FileStatus> FileStatus::ofPath(const std::string& path, int& error) {
    struct stat st;
    // stat follows symbolic links, so a dangling link fails here with errno set.
    if (::stat(path.c_str(), &st) != 0) {
        error = errno;
        return std::nullopt;
    }
    return FileStatusFromStat::make(st);
}

std::optional<FileStatus> FileStatus::ofDescriptor(int fd, int& error) {
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        error = errno;
        return std::nullopt;
    }
    return FileStatusFromStat::make(st);
}

bool FileStatus::isSameRegularFile(const FileStatus& other) const {
    // Device and inode together identify a file; comparing only inodes would match files on
    // different file systems.
    return isRegular() && other.isRegular() && device_ == other.device_ && inode_ == other.inode_;
}

}  // namespace lanchou::platform
