#pragma once

#include <string>
#include <string_view>

namespace lanchou::xls {

// Writes a whole file or nothing: the bytes go to a temporary file in the
// same folder, are flushed to disk, and the temporary file is then renamed
// over the target. On any failure the temporary file is removed and a file
// already at the target is left as it was.
class AtomicFileWriter {
public:
    enum class Step { None, CreateTemporary, Write, Flush, Rename };

    struct Result {
        Step failedStep = Step::None;
        int error = 0;  // errno of the failed step
        bool ok() const { return failedStep == Step::None; }
    };

    static Result write(const std::string& path, std::string_view bytes);
};

}  // namespace lanchou::xls
