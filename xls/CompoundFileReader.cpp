/*
 * Reads streams out of a compound file held in memory. The constructor checks the header, collects
 * the FAT's sector numbers from the header's 109 slots and the DIFAT chain, loads the whole FAT,
 * then reads the directory chain into entries whose ASCII names are upper-cased. stream() finds a
 * stream entry by name and follows its chain through the FAT or, for a stream shorter than the
 * header's cutoff, through the mini FAT inside the root entry's stream, which is loaded on first
 * need and kept. Every chain walk marks each sector it meets, so a loop or an out-of-range number
 * throws ReadError.
 */
#include "xls/CompoundFileReader.h"

#include <algorithm>
#include <cstring>

#include "xls/ReadError.h"

namespace lanchou::xls {
namespace {

constexpr std::uint32_t kFree = 0xFFFFFFFFu;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFEu;
constexpr std::size_t kHeaderSize = 512;
constexpr std::size_t kMiniSectorSize = 64;
constexpr std::size_t kEntrySize = 128;

[[noreturn]] void Damaged(const std::string& what) {
    throw ReadError(ReadError::Kind::Damaged, "compound file: " + what);
}

std::uint32_t U32(std::string_view s, std::size_t at) {
    // at is tested on its own first, so that size - at cannot wrap around.
    if (at > s.size() || s.size() - at < 4) Damaged("read past the end");
    std::uint32_t v;
    std::memcpy(&v, s.data() + at, 4);
    return v;
}
std::uint16_t U16(std::string_view s, std::size_t at) {
    if (at > s.size() || s.size() - at < 2) Damaged("read past the end");
    std::uint16_t v;
    std::memcpy(&v, s.data() + at, 2);
    return v;
}

// Marks sector n of a chain as met; a chain that meets one twice loops.
void Visit(std::vector<bool>& seen, std::uint32_t n, const char* chain) {
    if (n >= seen.size()) Damaged(std::string(chain) + " leaves the file");
    if (seen[n]) Damaged(std::string(chain) + " loops");
    seen[n] = true;
}

}  // namespace

bool CompoundFileReader::looksLikeOne(std::string_view file) {
    // A file shorter than 8 bytes gives a shorter view, which compares unequal.
    return file.substr(0, 8) == std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
}

CompoundFileReader::CompoundFileReader(std::string_view file) : file_(file) {
    if (!looksLikeOne(file) || file.size() < kHeaderSize) {
        throw ReadError(ReadError::Kind::NotCompoundFile, "not a compound file");
    }
    const unsigned major = U16(file, 0x1A);
    const unsigned shift = U16(file, 0x1E);
    // Only version 3 with 512-byte sectors and version 4 with 4096-byte sectors are accepted.
    if (!(major == 3 && shift == 9) && !(major == 4 && shift == 12)) {
        Damaged("version and sector size");
    }
    if (U16(file, 0x20) != 6) Damaged("mini sector size");
    // Sector n sits at (n + 1) * sectorSize_, the header owning the whole first sector even in
    // version 4; e.g. a 1000-byte version 3 file has (1000 - 512 + 511) / 512 = 1 sector after it.
    sectorSize_ = std::size_t(1) << shift;
    // The header fills the first sector; a short last sector is allowed.
    sectors_ = file.size() <= sectorSize_
                   ? 0
                   : (file.size() - sectorSize_ + sectorSize_ - 1) / sectorSize_;
    miniCutoff_ = U32(file, 0x38);

    // The FAT's sectors: 109 in the header, the rest in the DIFAT chain.
    const std::uint32_t fatCount = U32(file, 0x2C);
    // Bounding the count by the file's sectors keeps the FAT no larger than the file could hold.
    if (fatCount > sectors_) Damaged("more FAT sectors than the file holds");
    std::vector<std::uint32_t> fatSectors;
    auto addFatSector = [&](std::uint32_t s) {
        // Free slots are passed over, and slots past the recorded count are ignored even if
        // filled.
        if (s == kFree || fatSectors.size() == fatCount) return;
        if (s >= sectors_) Damaged("a FAT sector leaves the file");
        fatSectors.push_back(s);
    };
    for (std::size_t i = 0; i < 109; ++i) addFatSector(U32(file, 0x4C + 4 * i));
    std::vector<bool> seen(sectors_);
    // Both end of chain and free end the DIFAT chain; its sectors are marked in seen, so a chain
    // that returns to one throws.
    for (std::uint32_t d = U32(file, 0x44); d != kEndOfChain && d != kFree;) {
        Visit(seen, d, "the DIFAT chain");
        const std::string_view s = sectorAt(d);
        if (s.size() < sectorSize_) Damaged("a DIFAT sector is cut");
        // All but the last 4 bytes hold FAT sector numbers; the last 4 link to the next DIFAT
        // sector.
        for (std::size_t i = 0; i + 4 < sectorSize_; i += 4) addFatSector(U32(s, i));
        d = U32(s, sectorSize_ - 4);
    }
    if (fatSectors.empty()) Damaged("no FAT");
    const std::size_t perSector = sectorSize_ / 4;
    fat_.reserve(fatSectors.size() * perSector);
    for (const std::uint32_t f : fatSectors) {
        const std::string_view s = sectorAt(f);
        if (s.size() < sectorSize_) Damaged("a FAT sector is cut");
        for (std::size_t i = 0; i < sectorSize_; i += 4) fat_.push_back(U32(s, i));
    }

    // The directory: every entry of its chain.
    const std::string dir = regularChain(U32(file, 0x30), std::nullopt);
    // A partial entry at the end is ignored.
    for (std::size_t at = 0; at + kEntrySize <= dir.size(); at += kEntrySize) {
        const std::string_view e(dir.data() + at, kEntrySize);
        Entry entry;
        entry.type = std::uint8_t(e[0x42]);
        // The length is capped at the 64-byte name area; upper-casing ASCII here and in stream()
        // makes lookups ignore ASCII case, and any non-ASCII unit becomes '?'.
        const std::size_t nameBytes = std::min<std::size_t>(U16(e, 0x40), 64);
        for (std::size_t i = 0; i + 1 < nameBytes; i += 2) {
            const char16_t c = U16(e, i);
            if (c == 0) break;
            entry.name.push_back(c < 0x80 ? char(c >= 'a' && c <= 'z' ? c - 32 : c) : '?');
        }
        entry.start = U32(e, 0x74);
        entry.size = U32(e, 0x78);
        // Version 3 files may leave garbage in the size's high half.
        if (major == 4) entry.size |= std::uint64_t(U32(e, 0x7C)) << 32;
        entries_.push_back(std::move(entry));
    }
    // Entry 0 must be the root storage (type 5), whose start and size locate the mini stream.
    if (entries_.empty() || entries_[0].type != 5) Damaged("no root entry");
}

std::string_view CompoundFileReader::sectorAt(std::uint32_t n) const {
    if (n >= sectors_) Damaged("a sector leaves the file");
    // The last sector may be short; callers compare the view's length with what they need.
    return file_.substr((std::size_t(n) + 1) * sectorSize_, sectorSize_);
}

std::uint32_t CompoundFileReader::fatNext(std::uint32_t n) const {
    if (n >= fat_.size()) Damaged("a sector outside the FAT");
    return fat_[n];
}

std::string CompoundFileReader::regularChain(std::uint32_t start,
                                             std::optional<std::uint64_t> size) const {
    std::string out;
    std::vector<bool> seen(sectors_);
    std::uint32_t n = start;
    // With a size, the walk stops once that many bytes are read, whatever the chain's end mark;
    // without one it runs to end of chain. Example: 1300 bytes in 512-byte sectors take 512, 512
    // and 276.
    while (size ? out.size() < *size : n != kEndOfChain) {
        Visit(seen, n, "a sector chain");
        const std::string_view s = sectorAt(n);
        const std::size_t want =
            size ? std::size_t(std::min<std::uint64_t>(sectorSize_, *size - out.size()))
                 : sectorSize_;
        if (s.size() < want) Damaged("a stream leaves the file");
        out.append(s.substr(0, want));
        n = fatNext(n);
    }
    return out;
}

std::string CompoundFileReader::miniChain(std::uint32_t start, std::uint64_t size) const {
    std::string out;
    // Only whole mini sectors count, so seen rejects any mini sector number beyond them.
    const std::size_t miniSectors = miniStream_.size() / kMiniSectorSize;
    std::vector<bool> seen(miniSectors);
    for (std::uint32_t n = start; out.size() < size;) {
        Visit(seen, n, "a mini sector chain");
        const std::size_t want =
            std::size_t(std::min<std::uint64_t>(kMiniSectorSize, size - out.size()));
        out.append(miniStream_, std::size_t(n) * kMiniSectorSize, want);
        if (n >= miniFat_.size()) Damaged("a mini sector outside the mini FAT");
        n = miniFat_[n];
    }
    return out;
}

std::optional<std::string> CompoundFileReader::stream(std::string_view name) const {
    std::string wanted;
    // Upper-cases ASCII letters to match the stored names.
    for (const char c : name) wanted.push_back(c >= 'a' && c <= 'z' ? char(c - 32) : c);
    // Entry 0 is the root, so the search starts at 1; only stream entries (type 2) match, and the
    // first match is returned.
    for (std::size_t i = 1; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (e.type != 2 || e.name != wanted) continue;
        // A stream at or above the cutoff lives in regular sectors and is read for exactly its
        // recorded size.
        if (e.size >= miniCutoff_) return regularChain(e.start, e.size);
        if (e.size == 0) return std::string();
        // A short stream lives in the mini stream: the root entry's stream,
        // cut into 64-byte mini sectors chained through the mini FAT.
        if (miniFat_.empty()) {
            // The mini FAT's chain starts at header offset 0x3C; it is read whole and split into
            // 32-bit entries.
            const std::string miniFat = regularChain(U32(file_, 0x3C), std::nullopt);
            for (std::size_t at = 0; at + 4 <= miniFat.size(); at += 4) {
                miniFat_.push_back(U32(miniFat, at));
            }
            // The mini stream is the root entry's regular chain, cut to the root's recorded size.
            miniStream_ = regularChain(entries_[0].start, entries_[0].size);
        }
        return miniChain(e.start, e.size);
    }
    return std::nullopt;
}

}  // namespace lanchou::xls
