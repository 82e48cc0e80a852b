#pragma once

#include <cstddef>
#include <string>

namespace lanchou::platform {

// Reading and writing through the operating system's file descriptors, with
// calls interrupted by a signal tried again. Failures come back as errno
// values for the caller to put into words.
class FileDescriptor {
public:
    static constexpr int kStandardInput = 0;
    static constexpr int kStandardOutput = 1;
    static constexpr int kStandardError = 2;

    // Opens a file for reading from start to end. Returns the descriptor, or
    // -1 with `error` set (EISDIR for a folder).
    static int openForReading(const std::string& path, int& error);
    // Opens something that already exists (a device, a FIFO) for writing,
    // without creating it; a FIFO waits for its reader. -1 with `error` set.
    static int openExistingForWriting(const std::string& path, int& error);
    // Reads up to n bytes: how many were read (0 at the end), or -1 with
    // `error` set.
    static long read(int fd, char* buffer, std::size_t n, int& error);
    // Writes all n bytes; false with `error` set when that failed.
    static bool writeAll(int fd, const char* data, std::size_t n, int& error);
    static void close(int fd);
    // Whether a terminal is at the other end (a person may be watching).
    static bool isTerminal(int fd);
};

}  // namespace lanchou::platform
