#include "cli/FdSink.h"

#include <cerrno>
#include <cstring>

#include "cli/BatchError.h"
#include "cli/Messages.h"
#include "platform/FileDescriptor.h"

namespace lanchou::cli {

void FdSink::write(const char* data, std::size_t n) {
    int error = 0;
    if (!platform::FileDescriptor::writeAll(fd_, data, n, error))
        throw BatchError(Format(Tr("%s: cannot write: %s"), name_.c_str(), std::strerror(error)));
}

}  // namespace lanchou::cli
