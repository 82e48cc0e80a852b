#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace lanchou::platform {

// What stands at a path or behind an open descriptor: enough to choose how
// to read or write it, and to tell whether two names reach the same file.
class FileStatus {
public:
    enum class Kind { Regular, Folder, CharacterDevice, Fifo, Other };

    // Follows symbolic links. Nothing, with `error` set to the errno value
    // (ENOENT when nothing is there), when the path cannot be looked at.
    static std::optional<FileStatus> ofPath(const std::string& path, int& error);
    static std::optional<FileStatus> ofDescriptor(int fd, int& error);

    Kind kind() const { return kind_; }
    bool isRegular() const { return kind_ == Kind::Regular; }
    // Bytes in a regular file; 0 for anything else.
    std::uint64_t size() const { return kind_ == Kind::Regular ? size_ : 0; }
    // Both regular and one file: two names for it, a link, or a descriptor
    // open on it.
    bool isSameRegularFile(const FileStatus& other) const;

private:
    FileStatus(Kind kind, std::uint64_t size, std::uint64_t device, std::uint64_t inode)
        : kind_(kind), size_(size), device_(device), inode_(inode) {}
    friend struct FileStatusFromStat;

    Kind kind_ = Kind::Other;
    std::uint64_t size_ = 0;
    std::uint64_t device_ = 0;
    std::uint64_t inode_ = 0;
};

}  // namespace lanchou::platform
