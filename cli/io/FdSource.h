#pragma once

#include <string>

#include "cli/io/ByteSource.h"

namespace lanchou::cli {

// Reads a file by its descriptor; opens the file itself when given a path.
class FdSource : public ByteSource {
public:
    // Standard input.
    FdSource();
    // Throws BatchError naming the path when it cannot be opened.
    explicit FdSource(const std::string& path);
    ~FdSource() override;
    FdSource(const FdSource&) = delete;
    FdSource& operator=(const FdSource&) = delete;

    std::size_t read(char* buffer, std::size_t n) override;
    const std::string& name() const { return name_; }
    int fd() const { return fd_; }

private:
    int fd_;
    bool owned_;
    std::string name_;
};

}  // namespace lanchou::cli
