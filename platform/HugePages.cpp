/*
 * Passes a huge-page hint to madvise on Linux and does nothing on other systems.
 */
#include "platform/HugePages.h"

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace lanchou::platform {

void adviseHugePages(void* block, std::size_t bytes) {
#ifdef __linux__
    ::madvise(block, bytes, MADV_HUGEPAGE);
#else
    (void)block;
    (void)bytes;
#endif
}

}  // namespace lanchou::platform
