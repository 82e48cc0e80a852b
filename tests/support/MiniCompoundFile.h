#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// A compound file that keeps a short Workbook stream (under 4096 bytes) in
// the mini stream, as script libraries write it and our writer never does.
// Sectors: 0 the FAT, 1 the directory, 2 the mini FAT, 3 on the mini stream.
namespace lanchou::testing {

inline std::string MiniCompoundFile(std::string_view stream,
                                    std::u16string_view name = u"Workbook") {
    if (stream.size() >= 4096) throw std::invalid_argument("not a short stream");
    auto le32 = [](std::string& s, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) s[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    auto le16 = [](std::string& s, std::size_t at, unsigned v) {
        s[at] = char(v & 0xFF);
        s[at + 1] = char((v >> 8) & 0xFF);
    };
    constexpr std::uint32_t kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFatSector = 0xFFFFFFFD;
    const std::size_t minis = (stream.size() + 63) / 64;
    const std::size_t container = (minis * 64 + 511) / 512;

    std::string header(512, '\0');
    header.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    le16(header, 0x18, 0x3E);
    le16(header, 0x1A, 3);
    le16(header, 0x1C, 0xFFFE);
    le16(header, 0x1E, 9);
    le16(header, 0x20, 6);
    le32(header, 0x2C, 1);     // FAT sectors
    le32(header, 0x30, 1);     // first directory sector
    le32(header, 0x38, 4096);  // mini stream cutoff
    le32(header, 0x3C, 2);     // first mini FAT sector
    le32(header, 0x40, 1);     // mini FAT sectors
    le32(header, 0x44, kEnd);  // no DIFAT sectors
    for (std::size_t i = 0; i < 109; ++i) le32(header, 0x4C + 4 * i, i == 0 ? 0 : kFree);

    std::string fat(512, '\xFF');
    le32(fat, 0, kFatSector);
    le32(fat, 4, kEnd);
    le32(fat, 8, kEnd);
    for (std::size_t i = 0; i < container; ++i) {
        le32(fat, 4 * (3 + i), i + 1 == container ? kEnd : std::uint32_t(3 + i + 1));
    }

    std::string dir(512, '\0');
    auto entry = [&](std::size_t n, std::u16string_view name, std::uint8_t type,
                     std::uint32_t child, std::uint32_t start, std::uint32_t size) {
        const std::size_t at = 128 * n;
        for (std::size_t i = 0; i < name.size(); ++i) le16(dir, at + 2 * i, name[i]);
        le16(dir, at + 0x40, unsigned(name.empty() ? 0 : 2 * (name.size() + 1)));
        dir[at + 0x42] = char(type);
        dir[at + 0x43] = 1;  // black
        le32(dir, at + 0x44, kFree);
        le32(dir, at + 0x48, kFree);
        le32(dir, at + 0x4C, child);
        le32(dir, at + 0x74, start);
        le32(dir, at + 0x78, size);
    };
    entry(0, u"Root Entry", 5, 1, 3, std::uint32_t(minis * 64));
    entry(1, name, 2, kFree, 0, std::uint32_t(stream.size()));
    entry(2, u"", 0, kFree, 0, 0);
    entry(3, u"", 0, kFree, 0, 0);

    std::string miniFat(512, '\xFF');
    for (std::size_t i = 0; i < minis; ++i) {
        le32(miniFat, 4 * i, i + 1 == minis ? kEnd : std::uint32_t(i + 1));
    }

    std::string mini(container * 512, '\0');
    mini.replace(0, stream.size(), stream);
    return header + fat + dir + miniFat + mini;
}

}  // namespace lanchou::testing
