#pragma once

#include <string>

#include "cli/io/ByteSink.h"
#include "platform/AtomicFileWriter.h"
#include "platform/InterruptCleanup.h"

namespace lanchou::cli {

// A file that appears at its path complete or not at all. Bytes go to a
// temporary file in the same folder; commit() syncs it to disk and renames it
// over the path. Destroyed without commit(), the temporary file is removed and
// whatever stood at the path before is left as it was; so too when SIGINT,
// SIGTERM or SIGHUP ends the program. A ByteSink over the
// writer the Save button uses too, with failures as exceptions.
class AtomicFile : public ByteSink {
public:
    // Throws std::system_error naming the path when the folder is not writable.
    explicit AtomicFile(std::string path);
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    void write(const char* data, std::size_t n) override;
    // Throws std::system_error; the old file is then still in place.
    void commit();

    const std::string& path() const { return file_.path(); }

private:
    platform::InterruptCleanup cleanup_;  // outlives file_, which removes the file itself
    platform::AtomicFileWriter file_;
};

}  // namespace lanchou::cli
