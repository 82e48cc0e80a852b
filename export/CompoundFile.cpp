/*
 * Lays out a version 3 compound file in one pass after a 512-byte header: the workbook stream in
 * sectors 0 to w-1, one directory sector, then f FAT sectors and d DIFAT sectors. A loop finds the
 * smallest f whose entries cover every sector, then header fields, directory entries, FAT chains
 * and DIFAT lists are written into a zero-filled string with little-endian helpers.
 */
#include "export/CompoundFile.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace lanchou::xls {

namespace {

constexpr std::uint32_t kFreeSect = 0xFFFFFFFF;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFatSect = 0xFFFFFFFD;
constexpr std::uint32_t kDifSect = 0xFFFFFFFC;
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;
constexpr std::size_t kIdsPerSector = CompoundFile::kSectorSize / 4;  // 128
// The header lists the first 109 FAT sector numbers itself; any further ones go into DIFAT
// sectors.
constexpr std::size_t kHeaderDifatSlots = 109;

// Little-endian: the low byte goes at the lower offset.
void put16(std::string& out, std::size_t at, std::uint16_t v) {
    out[at] = char(v & 0xFF);
    out[at + 1] = char(v >> 8);
}

void put32(std::string& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = char((v >> (8 * i)) & 0xFF);
}

// One 128-byte directory entry; name is ASCII here.
void putDirEntry(std::string& out, std::size_t at, std::string_view name, std::uint8_t type,
                 std::uint32_t child, std::uint32_t start, std::uint32_t size) {
    // The name is widened byte by byte to UTF-16LE; the length field counts bytes with the
    // terminator, so "Workbook" gives 18.
    for (std::size_t i = 0; i < name.size(); ++i) put16(out, at + 2 * i, std::uint8_t(name[i]));
    put16(out, at + 0x40, std::uint16_t(name.empty() ? 0 : 2 * (name.size() + 1)));
    out[at + 0x42] = char(type);
    out[at + 0x43] = char(type == 0 ? 0 : 1);  // black
    put32(out, at + 0x44, kNoStream);          // left sibling
    put32(out, at + 0x48, kNoStream);          // right sibling
    put32(out, at + 0x4C, child);
    put32(out, at + 0x74, start);
    put32(out, at + 0x78, size);
}

}  // namespace

std::string CompoundFile::build(std::string_view workbookStream) {
    // Streams under the cutoff are padded up to it, so a 100-byte stream occupies 8 sectors and
    // reports 4096 as its size.
    const std::size_t streamSize = std::max(workbookStream.size(), kMiniStreamCutoff);
    if (streamSize > 0xFFFFFFFFu - kSectorSize)
        throw std::length_error("workbook stream too large");

    // Sector plan: stream, directory, FAT, DIFAT. F FAT sectors must describe
    // every sector including themselves and the DIFAT sectors that list them.
    const std::size_t w = (streamSize + kSectorSize - 1) / kSectorSize;
    // Each FAT sector covers 128 sectors, and each DIFAT sector lists 127 FATs beyond the header's
    // 109. For w = 8: f = 1, d = 0, and 8 + 1 + 1 = 10 fits in 128. At f = 110, d = (110 - 109 +
    // 126) / 127 = 1.
    std::size_t f = 1, d = 0;
    for (;;) {
        d = f > kHeaderDifatSlots
                ? (f - kHeaderDifatSlots + kIdsPerSector - 2) / (kIdsPerSector - 1)
                : 0;
        if (w + 1 + f + d <= kIdsPerSector * f) break;
        ++f;
    }
    const std::size_t dirSector = w;
    const std::size_t firstFat = w + 1;
    const std::size_t firstDifat = firstFat + f;
    const std::size_t total = firstDifat + d;

    // The header takes the first 512 bytes, so sector n starts at (n + 1) * 512.
    std::string out((1 + total) * kSectorSize, '\0');
    auto sectorAt = [](std::size_t n) { return (n + 1) * kSectorSize; };

    // Header.
    static const unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    for (int i = 0; i < 8; ++i) out[i] = char(kSignature[i]);
    put16(out, 0x18, 0x003E);  // minor version
    put16(out, 0x1A, 0x0003);  // major version 3
    put16(out, 0x1C, 0xFFFE);  // byte order
    put16(out, 0x1E, 9);       // sector shift
    put16(out, 0x20, 6);       // mini sector shift
    put32(out, 0x28, 0);       // directory sectors: always 0 in version 3
    put32(out, 0x2C, std::uint32_t(f));
    put32(out, 0x30, std::uint32_t(dirSector));
    put32(out, 0x34, 0);  // transaction number
    put32(out, 0x38, std::uint32_t(kMiniStreamCutoff));
    put32(out, 0x3C, kEndOfChain);  // no mini FAT
    put32(out, 0x40, 0);
    // The first DIFAT sector, or end of chain when the header's slots suffice.
    put32(out, 0x44, d ? std::uint32_t(firstDifat) : kEndOfChain);
    put32(out, 0x48, std::uint32_t(d));
    for (std::size_t i = 0; i < kHeaderDifatSlots; ++i)
        put32(out, 0x4C + 4 * i, i < f ? std::uint32_t(firstFat + i) : kFreeSect);

    // The stream itself; the padding is already zero.
    std::copy(workbookStream.begin(), workbookStream.end(), out.begin() + sectorAt(0));

    // Directory: root, the Workbook stream, two unused entries.
    const std::size_t dir = sectorAt(dirSector);
    putDirEntry(out, dir, "Root Entry", 5, 1, kEndOfChain, 0);
    // The recorded size is the padded streamSize, not the caller's length.
    putDirEntry(out, dir + 128, "Workbook", 2, kNoStream, 0, std::uint32_t(streamSize));
    putDirEntry(out, dir + 256, {}, 0, kNoStream, 0, 0);
    putDirEntry(out, dir + 384, {}, 0, kNoStream, 0, 0);

    // FAT.
    std::vector<std::uint32_t> fat(f * kIdsPerSector, kFreeSect);
    // The stream occupies contiguous sectors, each FAT entry pointing to the next; padding makes w
    // at least 8, so w - 1 is valid.
    for (std::size_t i = 0; i + 1 < w; ++i) fat[i] = std::uint32_t(i + 1);
    fat[w - 1] = kEndOfChain;
    fat[dirSector] = kEndOfChain;
    for (std::size_t i = 0; i < f; ++i) fat[firstFat + i] = kFatSect;
    for (std::size_t i = 0; i < d; ++i) fat[firstDifat + i] = kDifSect;
    for (std::size_t i = 0; i < fat.size(); ++i) put32(out, sectorAt(firstFat) + 4 * i, fat[i]);

    // DIFAT sectors: 127 FAT sector numbers each, then the next DIFAT sector.
    std::size_t listed = kHeaderDifatSlots;
    // Numbering continues from the header's 109, so the first DIFAT sector lists FAT sectors 109
    // to 235 and fills unused slots with free markers.
    for (std::size_t i = 0; i < d; ++i) {
        const std::size_t at = sectorAt(firstDifat + i);
        for (std::size_t slot = 0; slot < kIdsPerSector - 1; ++slot, ++listed)
            put32(out, at + 4 * slot, listed < f ? std::uint32_t(firstFat + listed) : kFreeSect);
        put32(out, at + 4 * (kIdsPerSector - 1),
              i + 1 < d ? std::uint32_t(firstDifat + i + 1) : kEndOfChain);
    }
    return out;
}

}  // namespace lanchou::xls
