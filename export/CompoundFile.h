#pragma once

#include <string>
#include <string_view>

namespace lanchou::xls {

// Wraps one stream named "Workbook" in a compound file (version 3, 512-byte
// sectors), the container that Excel 97-2003 reads. The stream goes into
// regular sectors only: a shorter one is padded with zeros to 4096 bytes so
// that no mini stream is needed. DIFAT sectors are added when the FAT needs
// more than the 109 slots of the header, so the size is limited only by the
// 32-bit stream length.
class CompoundFile {
public:
    static constexpr std::size_t kSectorSize = 512;
    static constexpr std::size_t kMiniStreamCutoff = 4096;

    // Returns the bytes of the whole file.
    static std::string build(std::string_view workbookStream);
};

}  // namespace lanchou::xls
