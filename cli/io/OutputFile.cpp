/*
 * Chooses where results go before any input is read: standard output, a direct FdSink for
 * character devices and FIFOs, or an AtomicFile for a regular file or a name not yet taken. First
 * it compares the target with the input, which is standard input when inputPath is empty, and
 * refuses when both are the same regular file. commit() does anything only in the AtomicFile case.
 */
#include "cli/io/OutputFile.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include "cli/diag/BatchError.h"
#include "cli/diag/Messages.h"
#include "platform/FileDescriptor.h"
#include "platform/FileStatus.h"

namespace lanchou::cli {
namespace {

using platform::FileDescriptor;
using platform::FileStatus;

[[noreturn]] void RefuseInput(const std::string& name) {
    throw BatchError(
        Format(Tr("%s: is the input file; write the results to another file"), name.c_str()));
}

}  // namespace

OutputFile::OutputFile(const std::string& path, const std::string& inputPath) {
    int error = 0;
    // When the input cannot be examined, in stays empty and every same-file check below is
    // skipped.
    const std::optional<FileStatus> in =
        inputPath.empty() ? FileStatus::ofDescriptor(FileDescriptor::kStandardInput, error)
                          : FileStatus::ofPath(inputPath, error);
    if (path.empty()) {
        // "INPUT >> INPUT" would read its own results without end.
        const std::optional<FileStatus> out =
            FileStatus::ofDescriptor(FileDescriptor::kStandardOutput, error);
        if (in && out && in->isSameRegularFile(*out)) RefuseInput(Tr("standard output"));
        stream_ = std::make_unique<FdSink>(FileDescriptor::kStandardOutput, Tr("standard output"));
        return;
    }
    // The folder check comes before the same-file check. Only a character device or FIFO is
    // written straight.
    if (const std::optional<FileStatus> out = FileStatus::ofPath(path, error)) {
        using Kind = FileStatus::Kind;
        if (out->kind() == Kind::Folder)
            throw BatchError(Format(Tr("%s: is a folder, not a file"), path.c_str()));
        if (in && in->isSameRegularFile(*out)) RefuseInput(path);
        if (out->kind() == Kind::CharacterDevice || out->kind() == Kind::Fifo) {
            stream_ = std::make_unique<FdSink>(path);
            return;
        }
        // Anything else that exists but is not regular, such as a block device or socket, is
        // refused.
        if (out->kind() != Kind::Regular)
            throw BatchError(
                Format(Tr("%s: is neither a file nor a character device or FIFO"), path.c_str()));
    } else if (error != ENOENT) {
        // Any failure other than a missing name is reported. A missing name falls through so
        // AtomicFile can create it.
        throw BatchError(Format("%s: %s", path.c_str(), std::strerror(error)));
    }
    // Reached for an existing regular file or a free name.
    atomic_ = std::make_unique<AtomicFile>(path);
}

void OutputFile::commit() {
    // A stream has nothing to put in place.
    if (atomic_) atomic_->commit();
}

}  // namespace lanchou::cli
