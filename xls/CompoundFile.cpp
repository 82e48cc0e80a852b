/*
 * Lays out a version 3 compound file that holds one stream. planFor derives from the stream length
 * how many stream, FAT and DIFAT sectors are needed. header() and trailer() each recompute that
 * plan, so they agree only when given the same size, and exactly that many stream bytes must be
 * written between them. header() fills the 512-byte header with the FAT and DIFAT locations;
 * trailer() pads the stream to whole sectors and then writes the directory, FAT and DIFAT sectors.
 * Sector numbers count from the first sector after the header.
 */
#include "xls/CompoundFile.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace lanchou::xls {

namespace {

// The special sector numbers of the compound file format: free, end of a chain, a sector holding
// the FAT, a sector holding the DIFAT, and no sibling or child in a directory entry.
constexpr std::uint32_t kFreeSect = 0xFFFFFFFF;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFatSect = 0xFFFFFFFD;
constexpr std::uint32_t kDifSect = 0xFFFFFFFC;
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;
constexpr std::size_t kIdsPerSector = CompoundFile::kSectorSize / 4;  // 128
constexpr std::size_t kHeaderDifatSlots = 109;

// Both helpers write little-endian into bytes that already exist in out.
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
    // Each ASCII byte becomes one UTF-16LE code unit; the rest of the 64-byte name field stays
    // zero from the buffer's fill.
    for (std::size_t i = 0; i < name.size(); ++i) put16(out, at + 2 * i, std::uint8_t(name[i]));
    // The length counts bytes including the terminator: "Workbook" gives 2 * 9 = 18, and an unused
    // entry records 0.
    put16(out, at + 0x40, std::uint16_t(name.empty() ? 0 : 2 * (name.size() + 1)));
    out[at + 0x42] = char(type);
    out[at + 0x43] = char(type == 0 ? 0 : 1);  // black
    put32(out, at + 0x44, kNoStream);          // left sibling
    put32(out, at + 0x48, kNoStream);          // right sibling
    put32(out, at + 0x4C, child);
    put32(out, at + 0x74, start);
    put32(out, at + 0x78, size);
}

// Sector counts, with sector numbers following file order: the stream's sectors from 0, then the
// directory, FAT and DIFAT sectors.
struct Plan {
    std::size_t streamSize;  // as recorded: at least the mini-stream cutoff
    std::size_t streamSectors;
    std::size_t fatSectors;
    std::size_t difatSectors;
    std::size_t dirSector() const { return streamSectors; }
    std::size_t firstFat() const { return streamSectors + 1; }
    std::size_t firstDifat() const { return firstFat() + fatSectors; }
    std::size_t total() const { return firstDifat() + difatSectors; }
};

Plan planFor(std::size_t size) {
    Plan p{};
    p.streamSize = std::max(size, CompoundFile::kMiniStreamCutoff);
    // Keeps the length, once rounded up to whole sectors, within the directory entry's 32-bit size
    // field.
    if (p.streamSize > 0xFFFFFFFFu - CompoundFile::kSectorSize)
        throw std::length_error("workbook stream too large");
    p.streamSectors = (p.streamSize + CompoundFile::kSectorSize - 1) / CompoundFile::kSectorSize;
    // F FAT sectors must describe every sector, including themselves and the
    // DIFAT sectors that list those the header has no slot for.
    for (p.fatSectors = 1;; ++p.fatSectors) {
        const std::size_t f = p.fatSectors;
        // FAT sectors past the header's 109 slots are listed 127 per DIFAT sector, rounded up: F =
        // 110 and F = 236 give 1, and F = 237 gives 2.
        p.difatSectors = f > kHeaderDifatSlots
                             ? (f - kHeaderDifatSlots + kIdsPerSector - 2) / (kIdsPerSector - 1)
                             : 0;
        // Each FAT sector describes 128 sectors; e.g. a 4096-byte stream has 8 sectors, and with F
        // = 1 the 8 + 1 + 1 = 10 sectors fit in 128, so one FAT sector is enough.
        if (p.streamSectors + 1 + f + p.difatSectors <= kIdsPerSector * f) break;
    }
    return p;
}

}  // namespace

std::string CompoundFile::build(std::string_view workbookStream) {
    std::string file = header(workbookStream.size());
    file.append(workbookStream);
    file += trailer(workbookStream.size());
    return file;
}

std::string CompoundFile::header(std::size_t size) {
    const Plan p = planFor(size);
    std::string out(kSectorSize, '\0');
    static const unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    for (int i = 0; i < 8; ++i) out[i] = char(kSignature[i]);
    put16(out, 0x18, 0x003E);  // minor version
    put16(out, 0x1A, 0x0003);  // major version 3
    put16(out, 0x1C, 0xFFFE);  // byte order
    put16(out, 0x1E, 9);       // sector shift
    put16(out, 0x20, 6);       // mini sector shift
    put32(out, 0x28, 0);       // directory sectors: always 0 in version 3
    put32(out, 0x2C, std::uint32_t(p.fatSectors));
    put32(out, 0x30, std::uint32_t(p.dirSector()));
    put32(out, 0x34, 0);  // transaction number
    put32(out, 0x38, std::uint32_t(kMiniStreamCutoff));
    // No mini FAT is written because every stream is recorded at no less than the cutoff.
    put32(out, 0x3C, kEndOfChain);  // no mini FAT
    put32(out, 0x40, 0);
    // Offset 0x44 holds the first DIFAT sector and 0x48 their count; with none, the chain is
    // marked as ended.
    put32(out, 0x44, p.difatSectors ? std::uint32_t(p.firstDifat()) : kEndOfChain);
    put32(out, 0x48, std::uint32_t(p.difatSectors));
    // The header's slots list the first 109 FAT sectors; unused slots are marked free.
    for (std::size_t i = 0; i < kHeaderDifatSlots; ++i)
        put32(out, 0x4C + 4 * i, i < p.fatSectors ? std::uint32_t(p.firstFat() + i) : kFreeSect);
    return out;
}

std::string CompoundFile::trailer(std::size_t size) {
    const Plan p = planFor(size);
    // The stream's zero padding up to its last sector, then the rest.
    const std::size_t padding = p.streamSectors * kSectorSize - size;
    // Example: a 1000-byte stream is planned as 8 sectors, so 3096 zero bytes follow it before the
    // directory sector, which makes the recorded 4096-byte length real.
    std::string out(padding + (1 + p.fatSectors + p.difatSectors) * kSectorSize, '\0');
    // Maps a sector number to its byte offset in this string, which begins right after the last
    // stream byte the caller wrote.
    auto sectorAt = [&](std::size_t n) { return padding + (n - p.streamSectors) * kSectorSize; };

    // Directory: root, the Workbook stream, two unused entries.
    const std::size_t dir = sectorAt(p.dirSector());
    // The root's child is entry 1, the Workbook stream; its start is end of chain and its size 0
    // because there is no mini stream. Types 5, 2 and 0 are root storage, stream and unused.
    putDirEntry(out, dir, "Root Entry", 5, 1, kEndOfChain, 0);
    // The recorded size is the padded length, so a stream shorter than 4096 bytes reads back with
    // trailing zeros.
    putDirEntry(out, dir + 128, "Workbook", 2, kNoStream, 0, std::uint32_t(p.streamSize));
    putDirEntry(out, dir + 256, {}, 0, kNoStream, 0, 0);
    putDirEntry(out, dir + 384, {}, 0, kNoStream, 0, 0);

    // FAT.
    std::vector<std::uint32_t> fat(p.fatSectors * kIdsPerSector, kFreeSect);
    // The stream's sectors are chained in order: sector i points to i + 1, and the last ends the
    // chain.
    for (std::size_t i = 0; i + 1 < p.streamSectors; ++i) fat[i] = std::uint32_t(i + 1);
    fat[p.streamSectors - 1] = kEndOfChain;
    fat[p.dirSector()] = kEndOfChain;
    for (std::size_t i = 0; i < p.fatSectors; ++i) fat[p.firstFat() + i] = kFatSect;
    for (std::size_t i = 0; i < p.difatSectors; ++i) fat[p.firstDifat() + i] = kDifSect;
    const std::size_t fatAt = sectorAt(p.firstFat());
    // The vector holds 128 entries per FAT sector, so it fills those sectors with nothing left
    // over.
    for (std::size_t i = 0; i < fat.size(); ++i) put32(out, fatAt + 4 * i, fat[i]);

    // DIFAT sectors: 127 FAT sector numbers each, then the next DIFAT sector.
    std::size_t listed = kHeaderDifatSlots;
    for (std::size_t i = 0; i < p.difatSectors; ++i) {
        const std::size_t at = sectorAt(p.firstDifat() + i);
        for (std::size_t slot = 0; slot < kIdsPerSector - 1; ++slot, ++listed)
            put32(out, at + 4 * slot,
                  listed < p.fatSectors ? std::uint32_t(p.firstFat() + listed) : kFreeSect);
        // The last slot links to the next DIFAT sector, or ends the chain.
        put32(out, at + 4 * (kIdsPerSector - 1),
              i + 1 < p.difatSectors ? std::uint32_t(p.firstDifat() + i + 1) : kEndOfChain);
    }
    return out;
}

}  // namespace lanchou::xls
