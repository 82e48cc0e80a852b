#include "cli/input/XlsSharedTextCheck.h"

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "cli/diag/CellReference.h"

namespace lanchou::cli {
namespace {

std::uint32_t U32(std::string_view s, std::size_t at) {
    if (at + 4 > s.size()) return 0xFFFFFFFFu;
    std::uint32_t v;
    std::memcpy(&v, s.data() + at, 4);
    return v;
}
std::uint16_t U16(std::string_view s, std::size_t at) {
    if (at + 2 > s.size()) return 0;
    std::uint16_t v;
    std::memcpy(&v, s.data() + at, 2);
    return v;
}

constexpr std::uint32_t kEnd = 0xFFFFFFFEu;

// The Workbook stream of a compound file, or nothing.
std::optional<std::string> WorkbookStream(std::string_view f) {
    if (f.size() < 512 || f.substr(0, 8) != "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") return {};
    const unsigned shift = U16(f, 0x1E);
    if (shift < 9 || shift > 12) return {};
    const std::size_t sector = std::size_t(1) << shift;
    const std::size_t sectors = f.size() / sector;  // an upper bound for every chain
    auto at = [&](std::uint32_t n) { return (std::size_t(n) + 1) * sector; };

    std::vector<std::uint32_t> fatSectors;
    for (int i = 0; i < 109; ++i) {
        const std::uint32_t s = U32(f, 0x4C + 4 * std::size_t(i));
        if (s < sectors) fatSectors.push_back(s);
    }
    std::uint32_t difat = U32(f, 0x44);
    for (std::size_t steps = 0; difat < sectors && steps < sectors; ++steps) {
        for (std::size_t i = 0; i + 1 < sector / 4; ++i) {
            const std::uint32_t s = U32(f, at(difat) + 4 * i);
            if (s < sectors) fatSectors.push_back(s);
        }
        difat = U32(f, at(difat) + sector - 4);
    }
    auto nextOf = [&](std::uint32_t n) -> std::uint32_t {
        const std::size_t perSector = sector / 4;
        const std::size_t which = n / perSector;
        if (which >= fatSectors.size()) return kEnd;
        return U32(f, at(fatSectors[which]) + 4 * (n % perSector));
    };
    auto chain = [&](std::uint32_t start, std::size_t size) -> std::optional<std::string> {
        std::string out;
        for (std::size_t steps = 0; start < sectors && out.size() < size; ++steps) {
            if (steps > sectors || at(start) + sector > f.size()) return {};
            out.append(f.substr(at(start), sector));
            start = nextOf(start);
        }
        if (out.size() < size) return {};
        out.resize(size);
        return out;
    };

    const std::uint32_t cutoff = U32(f, 0x38);
    std::uint32_t dir = U32(f, 0x30);
    for (std::size_t steps = 0; dir < sectors && steps < sectors; ++steps) {
        for (std::size_t e = 0; e < sector / 128; ++e) {
            const std::size_t base = at(dir) + 128 * e;
            if (base + 128 > f.size()) return {};
            const std::uint16_t nameBytes = U16(f, base + 0x40);
            std::string name;
            for (std::size_t i = 0; i + 2 < nameBytes && i < 64; i += 2) {
                name.push_back(static_cast<char>(U16(f, base + i) & 0x7F));
            }
            if (f[base + 0x42] != 2 || (name != "Workbook" && name != "Book")) continue;
            const std::uint32_t size = U32(f, base + 0x78);
            // A stream in the mini stream is under 4 KiB: no text in it is long.
            if (size < cutoff) return {};
            return chain(U32(f, base + 0x74), size);
        }
        dir = nextOf(dir);
    }
    return {};
}

struct Record {
    std::uint16_t id;
    std::size_t body;  // offset of the body in the stream
    std::size_t size;
};

}  // namespace

std::optional<std::string> XlsSharedTextCheck::firstUnreadableCell(std::string_view file) {
    const std::optional<std::string> stream = WorkbookStream(file);
    if (!stream) return {};
    const std::string_view s = *stream;
    auto recordAt = [&](std::size_t pos) -> std::optional<Record> {
        if (pos + 4 > s.size()) return {};
        Record r{U16(s, pos), pos + 4, U16(s, pos + 2)};
        if (r.body + r.size > s.size()) return {};
        return r;
    };

    // The string table and its continuations; the first sheet's offset.
    std::vector<Record> table;
    std::size_t firstSheet = 0;
    for (std::size_t pos = 0;;) {
        const auto r = recordAt(pos);
        if (!r || r->id == 0x000A) break;  // EOF of the globals
        if (r->id == 0x0085 && firstSheet == 0) firstSheet = U32(s, r->body);
        if (r->id == 0x00FC) {
            table.push_back(*r);
            std::size_t next = r->body + r->size;
            while (const auto c = recordAt(next)) {
                if (c->id != 0x003C) break;
                table.push_back(*c);
                next = c->body + c->size;
            }
        }
        pos = r->body + r->size;
    }
    if (table.size() < 3) return {};  // one continuation is always readable

    // Walk the strings, noting those whose bytes touch three records or more.
    std::set<std::uint32_t> unreadable;
    std::size_t rec = 0;
    std::size_t off = 8;  // past the two counts
    const std::uint32_t count = U32(s, table[0].body + 4);
    auto take = [&](std::size_t n) -> bool {  // skips n bytes, crossing records
        while (n > 0) {
            if (rec >= table.size()) return false;
            const std::size_t left = table[rec].size - off;
            if (n <= left) {
                off += n;
                return true;
            }
            n -= left;
            ++rec;
            off = 0;
        }
        return true;
    };
    for (std::uint32_t i = 0; i < count; ++i) {
        if (rec < table.size() && off == table[rec].size) {
            ++rec;
            off = 0;
        }
        if (rec >= table.size()) break;
        const std::size_t startRec = rec;
        const std::size_t h = table[rec].body + off;
        const std::uint16_t chars = U16(s, h);
        const std::uint8_t flags = static_cast<std::uint8_t>(s[h + 2]);
        if (!take(3)) break;
        std::uint16_t runs = 0;
        std::uint32_t ext = 0;
        if (flags & 0x08) {
            runs = U16(s, table[rec].body + off);
            if (!take(2)) break;
        }
        if (flags & 0x04) {
            ext = U32(s, table[rec].body + off);
            if (!take(4)) break;
        }
        bool wide = flags & 0x01;
        std::size_t left = chars;
        bool ok = true;
        while (left > 0) {
            if (off == table[rec].size) {
                // Characters go on in the next record, after a new flags byte.
                ++rec;
                if (rec >= table.size()) {
                    ok = false;
                    break;
                }
                wide = s[table[rec].body] & 0x01;
                off = 1;
            }
            const std::size_t width = wide ? 2 : 1;
            const std::size_t fit = std::min(left, (table[rec].size - off) / width);
            if (fit == 0) {
                ok = false;
                break;
            }
            off += fit * width;
            left -= fit;
        }
        if (!ok || !take(4 * std::size_t(runs) + ext)) break;
        if (rec - startRec >= 2) unreadable.insert(i);
    }
    if (unreadable.empty()) return {};

    // The first cell of the first sheet that shows one of them.
    for (std::size_t pos = firstSheet; pos > 0;) {
        const auto r = recordAt(pos);
        if (!r || r->id == 0x000A) break;
        if (r->id == 0x00FD && r->size >= 10 && unreadable.count(U32(s, r->body + 6))) {
            return CellReference(U16(s, r->body + 2), long(U16(s, r->body)) + 1);
        }
        pos = r->body + r->size;
    }
    return std::string("?");
}

}  // namespace lanchou::cli
