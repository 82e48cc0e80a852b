#pragma once

#include <string>
#include <string_view>

namespace lanchou::platform {

// Writes a whole file or nothing: the bytes go to a temporary file in the
// same folder, are flushed to disk, and the temporary file is then renamed
// over the target (and the folder flushed, so the rename lasts too). The
// file gets the mode of the file it replaces, or the umask default. On any
// failure, or when destroyed without commit(), the temporary file is
// removed and a file already at the target is left as it was. A target
// that is a symbolic link is followed: the file it leads to is replaced.
//
// Both the Save button (whole file at once) and lanchou-batch (piece by
// piece, through its AtomicFile sink) save this way.
class AtomicFileWriter {
public:
    enum class Step { None, CreateTemporary, Write, Permissions, Flush, Rename };

    struct Result {
        Step failedStep = Step::None;
        int error = 0;  // errno of the failed step
        bool ok() const { return failedStep == Step::None; }
    };

    // The whole file in one call.
    static Result write(const std::string& path, std::string_view bytes);

    // Piece by piece: the constructor makes the temporary file (see
    // status()), append() adds to it, commit() puts it in place. After a
    // failed step the file is abandoned and later steps fail the same way.
    explicit AtomicFileWriter(std::string path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    const Result& status() const { return status_; }
    Result append(const char* data, std::size_t n);
    Result commit();
    const std::string& path() const { return path_; }
    // Where the bytes go until commit(); empty once committed or abandoned.
    const std::string& temporaryPath() const { return tempPath_; }

private:
    Result fail(Step step);
    void discard() noexcept;

    std::string path_;
    std::string target_;  // path_ after following symbolic links
    std::string tempPath_;
    int fd_ = -1;
    bool committed_ = false;
    Result status_;
};

}  // namespace lanchou::platform
