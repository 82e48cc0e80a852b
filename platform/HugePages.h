#pragma once

#include <cstddef>

namespace lanchou::platform {

// Asks the system to back a large, 2 MB-aligned block with huge pages, so
// that filling it takes one page fault per 2 MB instead of one per 4 KB. A
// hint only: where the system has no such thing nothing happens.
void adviseHugePages(void* block, std::size_t bytes);

}  // namespace lanchou::platform
