#pragma once

#include <memory>
#include <string>

#include "cli/io/AtomicFile.h"
#include "cli/io/ByteSink.h"
#include "cli/io/FdSink.h"

namespace lanchou::cli {

// Where the results go, chosen before any input is read. A regular file, or
// a name not taken yet, is replaced whole (AtomicFile); through a symbolic
// link, the file it leads to. A terminal, FIFO or other character device is
// written straight, since replacing it would break it. An empty path is
// standard output.
class OutputFile {
public:
    // Throws BatchError when the path is a folder, a block device or socket,
    // or the very file being read (replacing it would lose the input);
    // inputPath is that file, empty for standard input.
    OutputFile(const std::string& path, const std::string& inputPath);

    ByteSink& sink() { return atomic_ ? static_cast<ByteSink&>(*atomic_) : *stream_; }
    // Puts a replaced file in place; a stream needs nothing more.
    void commit();

private:
    std::unique_ptr<AtomicFile> atomic_;
    std::unique_ptr<FdSink> stream_;
};

}  // namespace lanchou::cli
