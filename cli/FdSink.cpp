#include "cli/FdSink.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/BatchError.h"
#include "cli/Messages.h"

namespace lanchou::batch {

void FdSink::write(const char* data, std::size_t n) {
    while (n > 0) {
        ssize_t put = ::write(fd_, data, n);
        if (put < 0) {
            if (errno == EINTR) continue;
            throw BatchError(
                Format(Tr("%s: cannot write: %s"), name_.c_str(), std::strerror(errno)));
        }
        data += put;
        n -= static_cast<std::size_t>(put);
    }
}

}  // namespace lanchou::batch
