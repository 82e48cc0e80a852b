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
//
// File layout: header sector, the stream's sectors (chained in order), one
// directory sector, the FAT sectors, the DIFAT sectors.
class CompoundFile {
public:
    static constexpr std::size_t kSectorSize = 512;
    static constexpr std::size_t kMiniStreamCutoff = 4096;

    // Returns the bytes of the whole file.
    static std::string build(std::string_view workbookStream);

    // For writing the stream without holding the file: the file is
    // header(n), then the n stream bytes, then trailer(n). Throws
    // std::length_error for a stream over the format's 4 GB.
    static std::string header(std::size_t streamSize);
    static std::string trailer(std::size_t streamSize);
};

}  // namespace lanchou::xls
