#pragma once

#include <string>
#include <utility>
#include <vector>

namespace lanchou::fuzz {

// Writes a ZIP of the given members, stored uncompressed, to `path`. Apart
// from the targets that write workbooks with libxlsxwriter: its compile flags
// may put minizip's zip.h ahead of libzip's.
class StoredZip {
public:
    using Member = std::pair<std::string, std::string>;  // name, content
    static void write(const std::string& path, const std::vector<Member>& members);
};

}  // namespace lanchou::fuzz
