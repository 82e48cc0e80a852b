#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace lanchou::platform {

// A scratch file without a name, in the temporary folder: nothing is left
// behind however the program ends. Where the file system cannot make an
// unnamed file, a named one is made and its name removed at once.
class UnnamedTemporaryFile {
public:
    // In temporaryFolder(); check ok().
    UnnamedTemporaryFile();
    explicit UnnamedTemporaryFile(const std::string& folder);
    ~UnnamedTemporaryFile();
    UnnamedTemporaryFile(const UnnamedTemporaryFile&) = delete;
    UnnamedTemporaryFile& operator=(const UnnamedTemporaryFile&) = delete;

    bool ok() const { return fd_ >= 0; }
    // The errno value when the file could not be made.
    int error() const { return error_; }
    // A name that opens this very file, for a library that wants to be
    // given a file name rather than a descriptor.
    std::string openablePath() const;
    // Reads up to n bytes from `offset`: how many were read (0 at the end),
    // or -1 with `error` set.
    long readAt(std::uint64_t offset, char* buffer, std::size_t n, int& error) const;

    // $TMPDIR, else /tmp.
    static std::string temporaryFolder();

private:
    int fd_ = -1;
    int error_ = 0;
};

}  // namespace lanchou::platform
