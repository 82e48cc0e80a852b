/*
 * Reads the sheet names and cells of a .xls file along a strict path that refuses anything outside
 * a narrow form. WorkbookStream takes the Workbook stream out of the compound file by following
 * its FAT chains. Records splits a substream into records, SharedStrings decodes the SST, and
 * ReadXlsStrictly walks the globals for sheet offsets, names and strings, then each sheet's cell
 * records. Each refusal throws Bad, which ReadXlsStrictly turns into an error message instead of a
 * reading.
 */
#include "XlsReference.h"

#include <cstdint>
#include <cstring>
#include <set>
#include <stdexcept>
#include <vector>

#include "FuzzText.h"

namespace lanchou::fuzz {
namespace {

// Thrown for each refusal; ReadXlsStrictly catches it together with any other std::exception and
// keeps its message.
struct Bad : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Little-endian 16-bit value at `at`; it throws rather than read past the end, so every read
// below, U32's included, is bounds-checked.
std::uint32_t U16(const std::string& s, std::size_t at) {
    if (at + 2 > s.size()) throw Bad("read past the end");
    return std::uint8_t(s[at]) | std::uint32_t(std::uint8_t(s[at + 1])) << 8;
}

std::uint32_t U32(const std::string& s, std::size_t at) {
    return U16(s, at) | U16(s, at + 2) << 16;
}

// FAT entries with a special meaning: the end of a chain, and an unused sector that a chain must
// never reach.
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFree = 0xFFFFFFFF;

// The compound file's stream called Workbook.
std::string WorkbookStream(const std::string& f) {
    // Needs at least the 512-byte header and the eight-byte signature at its start.
    if (f.size() < 512 || f.compare(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") != 0)
        throw Bad("not a compound file");
    if (U16(f, 0x1E) != 9) throw Bad("sector size not 512");
    // Sectors after the header: a 2,048-byte file has 3.
    const std::size_t sectors = (f.size() - 512) / 512;
    if ((f.size() - 512) % 512 != 0) throw Bad("file not a whole number of sectors");
    // Sector n starts after the 512-byte header: sector 0 at 512, sector 3 at 2,048.
    auto sector = [&](std::uint32_t n) {
        if (n >= sectors) throw Bad("sector number past the end");
        return std::size_t(n + 1) * 512;
    };
    // FAT sectors: 109 in the header, the rest in the DIFAT chain.
    const std::uint32_t fatSectors = U32(f, 0x2C);
    std::vector<std::uint32_t> fatList;
    for (int i = 0; i < 109 && fatList.size() < fatSectors; ++i)
        fatList.push_back(U32(f, 0x4C + 4 * i));
    std::uint32_t difat = U32(f, 0x44);
    // Each DIFAT sector gives 127 FAT sector numbers and, in its last four bytes at 508, the next
    // DIFAT sector; more rounds than there are sectors means the chain repeats.
    for (std::uint32_t k = 0; fatList.size() < fatSectors; ++k) {
        if (k > sectors) throw Bad("DIFAT chain loops");
        const std::size_t at = sector(difat);
        for (int i = 0; i < 127 && fatList.size() < fatSectors; ++i)
            fatList.push_back(U32(f, at + 4 * i));
        difat = U32(f, at + 508);
    }
    // The FAT itself: 128 entries per FAT sector, entry s naming the sector that follows s.
    std::vector<std::uint32_t> fat;
    for (std::uint32_t s : fatList) {
        const std::size_t at = sector(s);
        for (int i = 0; i < 128; ++i) fat.push_back(U32(f, at + 4 * i));
    }
    // Follows the FAT from `start` to the end mark, refusing loops, free sectors and numbers past
    // the FAT; a `bytes` of size_t(-1) keeps every whole sector, otherwise the chain must reach
    // `bytes` and is cut to it.
    auto chain = [&](std::uint32_t start, std::size_t bytes) {
        std::string out;
        std::uint32_t s = start;
        for (std::size_t k = 0; s != kEndOfChain; ++k) {
            if (k > sectors || s >= fat.size() || s == kFree) throw Bad("broken sector chain");
            out.append(f, sector(s), 512);
            s = fat[s];
        }
        if (bytes != std::size_t(-1)) {
            if (out.size() < bytes) throw Bad("stream shorter than its size");
            out.resize(bytes);
        }
        return out;
    };
    const std::string dir = chain(U32(f, 0x30), std::size_t(-1));
    // Directory entries are 128 bytes each; only stream entries whose name takes 18 bytes, eight
    // UTF-16 letters and a terminator, can be the Workbook.
    for (std::size_t at = 0; at + 128 <= dir.size(); at += 128) {
        const std::uint32_t nameBytes = U16(dir, at + 0x40);
        if (dir[at + 0x42] != 2 || nameBytes != 18) continue;  // a stream named with 8 letters
        std::string name;
        // Keeps only the low byte of each letter.
        for (int i = 0; i < 8; ++i) name += char(U16(dir, at + 2 * i));
        if (name != "Workbook") continue;
        const std::uint32_t size = U32(dir, at + 0x78);
        // A stream under 4,096 bytes lives in the mini stream, which this reader refuses.
        if (size < 4096) throw Bad("Workbook stream in the mini stream");
        return chain(U32(dir, at + 0x74), size);
    }
    throw Bad("no Workbook stream");
}

struct Record {
    std::uint16_t id;
    std::string body;
};

// Reads a 4-byte header, id then body length, and the body, from `at` until it has taken the
// record with id 0x000A, which stays the last element; a stream that ends first throws from U16 or
// the length check.
std::vector<Record> Records(const std::string& stream, std::size_t at) {
    std::vector<Record> out;
    for (;;) {
        const std::uint16_t id = std::uint16_t(U16(stream, at));
        const std::uint32_t length = U16(stream, at + 2);
        if (length > 8224) throw Bad("record longer than 8,224 bytes");
        if (at + 4 + length > stream.size()) throw Bad("record past the stream's end");
        out.push_back({id, stream.substr(at + 4, length)});
        at += 4 + length;
        if (id == 0x000A) return out;
    }
}

// Pairs a high surrogate with the low one after it: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200
// = 0x1F600. Either half alone throws.
std::string Utf16ToUtf8(const std::vector<std::uint16_t>& u) {
    std::string out;
    for (std::size_t i = 0; i < u.size(); ++i) {
        std::uint32_t c = u[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 == u.size() || u[i + 1] < 0xDC00 || u[i + 1] > 0xDFFF)
                throw Bad("lone high surrogate");
            c = 0x10000 + ((c - 0xD800) << 10) + (u[++i] - 0xDC00);
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            throw Bad("lone low surrogate");
        }
        AppendUtf8(out, c);
    }
    return out;
}

// The SST's strings, reading across its CONTINUE records.
std::vector<std::string> SharedStrings(const std::vector<Record>& globals, std::size_t sst) {
    // The SST body and each CONTINUE body right after it, read as one text that keeps the part
    // boundaries.
    std::vector<const std::string*> parts{&globals[sst].body};
    for (std::size_t i = sst + 1; i < globals.size() && globals[i].id == 0x003C; ++i)
        parts.push_back(&globals[i].body);
    // The SST's first 8 bytes hold two counts, the unique one at 4 is used; need(0) makes sure the
    // first part has those 8 bytes.
    std::size_t part = 0, at = 8;
    auto need = [&](std::size_t n) {
        if (at + n > parts[part]->size()) throw Bad("SST string header split across records");
    };
    need(0);
    const std::uint32_t unique = U32(*parts[0], 4);
    std::vector<std::string> out;
    for (std::uint32_t k = 0; k < unique; ++k) {
        // A string's header may start a new part, but its 3 bytes must lie in one part.
        if (at == parts[part]->size()) {
            if (++part == parts.size()) throw Bad("SST ends early");
            at = 0;
        }
        need(3);
        const std::uint32_t count = U16(*parts[part], at);
        std::uint8_t flags = std::uint8_t((*parts[part])[at + 2]);
        at += 3;
        // Only bit 0, two bytes a unit, is accepted; rich text or extra data is refused.
        if (flags & ~1) throw Bad("SST string with rich text or extra data");
        std::vector<std::uint16_t> units;
        while (units.size() < count) {
            // A string running into a CONTINUE starts it with a fresh flags byte, which may switch
            // between one and two bytes a unit for the rest of that string.
            if (at == parts[part]->size()) {
                if (++part == parts.size()) throw Bad("SST string runs past the last record");
                at = 0;
                need(1);
                flags = std::uint8_t((*parts[part])[at++]);
                if (flags & ~1) throw Bad("bad flags at a CONTINUE");
            }
            const std::string& b = *parts[part];
            if (flags & 1) {
                if (at + 2 > b.size()) throw Bad("UTF-16 unit split across records");
                units.push_back(std::uint16_t(U16(b, at)));
                at += 2;
            } else {
                units.push_back(std::uint8_t(b[at++]));
            }
        }
        out.push_back(Utf16ToUtf8(units));
    }
    return out;
}

// Bit 1 set: the upper 30 bits are a signed integer; clear: they are the top 32 bits of a double
// whose low 32 bits are zero. Bit 0 divides by 100: rk 0x0A gives 2, rk 0x0B gives 0.02.
double FromRk(std::uint32_t rk) {
    double v;
    if (rk & 2) {
        v = double(std::int32_t(rk) >> 2);
    } else {
        const std::uint64_t bits = std::uint64_t(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    return rk & 1 ? v / 100 : v;
}

}  // namespace

// ok is set only after every sheet has been read; on any exception error holds its message, and
// the names and cells gathered before it stay in the result.
XlsReadBack ReadXlsStrictly(const std::string& file) {
    XlsReadBack r;
    try {
        const std::string stream = WorkbookStream(file);
        const std::vector<Record> globals = Records(stream, 0);
        if (globals.front().id != 0x0809) throw Bad("no BOF");
        std::vector<std::string> strings;
        std::vector<std::uint32_t> offsets;
        for (std::size_t i = 0; i < globals.size(); ++i) {
            const std::string& b = globals[i].body;
            // Sheet entry: the sheet's offset in the stream at 0, name length in letters at 6,
            // flags at 7 with bit 0 for two-byte letters, the name from 8; at() throws on a short
            // body.
            if (globals[i].id == 0x0085) {
                offsets.push_back(U32(b, 0));
                const std::size_t n = std::uint8_t(b.at(6));
                std::vector<std::uint16_t> units;
                for (std::size_t k = 0; k < n; ++k)
                    units.push_back(b.at(7) & 1 ? std::uint16_t(U16(b, 8 + 2 * k))
                                                : std::uint8_t(b.at(8 + k)));
                r.sheetNames.push_back(Utf16ToUtf8(units));
            } else if (globals[i].id == 0x00FC) {
                // A later SST replaces the strings of an earlier one.
                strings = SharedStrings(globals, i);
            }
        }
        for (std::size_t s = 0; s < offsets.size(); ++s) {
            const std::vector<Record> sheet = Records(stream, offsets[s]);
            if (sheet.front().id != 0x0809) throw Bad("sheet without BOF");
            // All zero until a DIMENSIONS record comes, so a cell before it is refused as outside.
            std::uint32_t rowFirst = 0, rowEnd = 0, colFirst = 0, colEnd = 0;
            std::set<std::pair<std::uint32_t, std::uint32_t>> seen;
            auto put = [&](std::uint32_t row, std::uint32_t col, XlsReadBack::Cell cell) {
                if (col > 255) throw Bad("column past 255");
                // DIMENSIONS ranges are half-open: rows rowFirst up to rowEnd - 1, likewise
                // columns.
                if (row < rowFirst || row >= rowEnd || col < colFirst || col >= colEnd)
                    throw Bad("cell outside DIMENSIONS");
                if (!seen.insert({row, col}).second) throw Bad("cell given twice");
                r.cells[{int(s), int(row), int(col)}] = std::move(cell);
            };
            for (const Record& rec : sheet) {
                const std::string& b = rec.body;
                switch (rec.id) {
                    case 0x0200:
                        rowFirst = U32(b, 0);
                        rowEnd = U32(b, 4);
                        colFirst = U16(b, 8);
                        colEnd = U16(b, 10);
                        break;
                    case 0x00FD: {
                        const std::uint32_t index = U32(b, 6);
                        if (index >= strings.size()) throw Bad("LABELSST index past the SST");
                        put(U16(b, 0), U16(b, 2), XlsReadBack::text(strings[index]));
                        break;
                    }
                    case 0x027E:
                        if (b.size() != 10) throw Bad("RK of wrong length");
                        put(U16(b, 0), U16(b, 2), XlsReadBack::number(FromRk(U32(b, 6))));
                        break;
                    case 0x00BD: {
                        // Row at 0, first column at 2, six-byte entries from 6 with the RK in
                        // their last four, and the last column in the final two bytes: an 18-byte
                        // body has two entries and must name first + 1 as last.
                        if (b.size() < 6 + 12 || (b.size() - 6) % 6 != 0)
                            throw Bad("MULRK of wrong length");
                        const std::uint32_t first = U16(b, 2), n = std::uint32_t(b.size() - 6) / 6;
                        if (U16(b, b.size() - 2) != first + n - 1)
                            throw Bad("MULRK last column wrong");
                        for (std::uint32_t k = 0; k < n; ++k)
                            put(U16(b, 0), first + k,
                                XlsReadBack::number(FromRk(U32(b, 6 + 6 * k))));
                        break;
                    }
                    case 0x0203: {
                        if (b.size() != 14) throw Bad("NUMBER of wrong length");
                        // Eight bytes from 6, low word first, taken as a double.
                        const std::uint64_t bits = U32(b, 6) | std::uint64_t(U32(b, 10)) << 32;
                        double v;
                        std::memcpy(&v, &bits, sizeof v);
                        put(U16(b, 0), U16(b, 2), XlsReadBack::number(v));
                        break;
                    }
                    default:
                        break;
                }
            }
        }
        r.ok = true;
    } catch (const std::exception& e) {
        r.error = e.what();
    }
    return r;
}

}  // namespace lanchou::fuzz
