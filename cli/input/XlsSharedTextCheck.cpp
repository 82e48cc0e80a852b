#include "cli/input/XlsSharedTextCheck.h"

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "cli/diag/CellReference.h"

namespace lanchou::cli {
namespace {

using Damaged = XlsSharedTextCheck::Damaged;

// Every read is checked against the bytes it reads from.
std::uint32_t U32(std::string_view s, std::size_t at) {
    if (at > s.size() || s.size() - at < 4) throw Damaged("read past the end");
    std::uint32_t v;
    std::memcpy(&v, s.data() + at, 4);
    return v;
}
std::uint16_t U16(std::string_view s, std::size_t at) {
    if (at > s.size() || s.size() - at < 2) throw Damaged("read past the end");
    std::uint16_t v;
    std::memcpy(&v, s.data() + at, 2);
    return v;
}
std::uint8_t U8(std::string_view s, std::size_t at) {
    if (at >= s.size()) throw Damaged("read past the end");
    return static_cast<std::uint8_t>(s[at]);
}

constexpr std::uint32_t kEnd = 0xFFFFFFFEu;
constexpr std::uint32_t kFree = 0xFFFFFFFFu;

// The Workbook stream of a compound file, or nothing when the file is none
// or keeps the stream in the mini stream.
std::optional<std::string> WorkbookStream(std::string_view f) {
    if (f.size() < 512 || f.substr(0, 8) != "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") return {};
    const unsigned shift = U16(f, 0x1E);
    if (shift < 9 || shift > 12) throw Damaged("sector size");
    const std::size_t sector = std::size_t(1) << shift;
    const std::size_t sectors = (f.size() - 512 + sector - 1) / sector;
    const std::size_t perSector = sector / 4;
    // Sector n starts after the header, which fills one sector of its size.
    auto at = [&](std::uint32_t n) { return (std::size_t(n) + 1) * sector; };
    auto sectorOf = [&](std::uint32_t n) {
        if (n >= sectors) throw Damaged("sector number past the file");
        return f.substr(at(n), sector);  // the last one may be short
    };

    std::vector<std::uint32_t> fatSectors;
    auto addFatSector = [&](std::uint32_t s) {
        if (s == kFree) return;
        if (s >= sectors) throw Damaged("FAT sector past the file");
        fatSectors.push_back(s);
    };
    for (std::size_t i = 0; i < 109; ++i) addFatSector(U32(f, 0x4C + 4 * i));
    std::vector<bool> seenDifat(sectors);
    for (std::uint32_t difat = U32(f, 0x44); difat != kEnd && difat != kFree;) {
        if (difat >= sectors || seenDifat[difat]) throw Damaged("DIFAT chain");
        seenDifat[difat] = true;
        const std::string_view d = sectorOf(difat);
        for (std::size_t i = 0; i + 1 < perSector; ++i) addFatSector(U32(d, 4 * i));
        difat = U32(d, sector - 4);
    }
    auto nextOf = [&](std::uint32_t n) -> std::uint32_t {
        const std::size_t which = n / perSector;
        if (which >= fatSectors.size()) throw Damaged("sector outside the FAT");
        return U32(sectorOf(fatSectors[which]), 4 * (n % perSector));
    };
    // A chain is followed for `size` bytes, through sectors within the file,
    // and never twice through the same sector.
    auto chain = [&](std::uint32_t start, std::size_t size) {
        std::string out;
        std::vector<bool> seen(sectors);
        while (out.size() < size) {
            if (start >= sectors || seen[start]) throw Damaged("sector chain");
            seen[start] = true;
            const std::string_view s = sectorOf(start);
            const std::size_t want = std::min(sector, size - out.size());
            if (s.size() < want) throw Damaged("stream past the end of the file");
            out.append(s.substr(0, want));
            start = nextOf(start);
        }
        return out;
    };

    const std::uint32_t cutoff = U32(f, 0x38);
    std::vector<bool> seenDir(sectors);
    for (std::uint32_t dir = U32(f, 0x30); dir != kEnd;) {
        if (dir >= sectors || seenDir[dir]) throw Damaged("directory chain");
        seenDir[dir] = true;
        const std::string_view d = sectorOf(dir);
        for (std::size_t base = 0; base + 128 <= d.size(); base += 128) {
            const std::uint16_t nameBytes = U16(d, base + 0x40);
            std::string name;
            for (std::size_t i = 0; i + 2 < nameBytes && i < 64; i += 2) {
                name.push_back(static_cast<char>(U16(d, base + i) & 0x7F));
            }
            if (U8(d, base + 0x42) != 2 || (name != "Workbook" && name != "Book")) continue;
            const std::uint32_t size = U32(d, base + 0x78);
            // A stream in the mini stream is under 4 KiB: no text in it is long.
            if (size < cutoff) return {};
            return chain(U32(d, base + 0x74), size);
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

// Reads the string table across its records: `rec` and `off` always name a
// place within a record (off <= size), so nothing below can wrap around.
class TableCursor {
public:
    TableCursor(std::string_view s, std::vector<Record> table) : s_(s), table_(std::move(table)) {}

    std::size_t record() const { return rec_; }
    bool atEnd() const { return rec_ >= table_.size(); }

    // Past `n` bytes of the record's body; continuations are entered as they
    // are, without a flags byte (rich-text runs and extended data).
    void skip(std::size_t n) {
        while (n > 0) {
            if (atEnd()) throw Damaged("string table ends inside a string");
            const std::size_t left = table_[rec_].size - off_;
            if (n <= left) {
                off_ += n;
                return;
            }
            n -= left;
            enter(rec_ + 1);
        }
    }
    std::uint8_t byte() {
        skipEmpty();
        const std::uint8_t b = U8(s_, table_[rec_].body + off_);
        skip(1);
        return b;
    }

    // A string's count and flags, which must lie in one record.
    void header(std::uint16_t& chars, std::uint8_t& flags) {
        skipEmpty();
        if (table_[rec_].size - off_ < 3) throw Damaged("a string's header is cut");
        chars = U16(s_, table_[rec_].body + off_);
        flags = U8(s_, table_[rec_].body + off_ + 2);
        off_ += 3;
    }

    // Past `chars` characters; a continuation they run on into starts with
    // a flags byte of its own.
    void characters(std::size_t chars, bool wide) {
        while (chars > 0) {
            if (off_ == table_[rec_].size) {
                enter(rec_ + 1);
                if (atEnd() || table_[rec_].size == 0) {
                    throw Damaged("string table ends inside a string");
                }
                wide = U8(s_, table_[rec_].body) & 0x01;
                off_ = 1;
            }
            const std::size_t width = wide ? 2 : 1;
            const std::size_t fit = std::min(chars, (table_[rec_].size - off_) / width);
            if (fit == 0) throw Damaged("a character is cut");
            off_ += fit * width;
            chars -= fit;
        }
    }

private:
    void enter(std::size_t rec) {
        rec_ = rec;
        off_ = 0;
    }
    void skipEmpty() {
        while (!atEnd() && off_ == table_[rec_].size) enter(rec_ + 1);
        if (atEnd()) throw Damaged("string table ends early");
    }

    std::string_view s_;
    std::vector<Record> table_;
    std::size_t rec_ = 0;
    std::size_t off_ = 0;
};

}  // namespace

std::optional<std::string> XlsSharedTextCheck::firstUnreadableCell(std::string_view file) {
    const std::optional<std::string> stream = WorkbookStream(file);
    if (!stream) return {};
    const std::string_view s = *stream;
    // The record at `pos`, whose body must lie within the stream; nothing at
    // the stream's end.
    auto recordAt = [&](std::size_t pos) -> std::optional<Record> {
        if (pos >= s.size()) return {};
        if (s.size() - pos < 4) throw Damaged("a record's header is cut");
        Record r{U16(s, pos), pos + 4, U16(s, pos + 2)};
        if (s.size() - r.body < r.size) throw Damaged("a record runs past the stream");
        return r;
    };

    // The string table and its continuations; the first sheet's offset.
    std::vector<Record> table;
    std::size_t firstSheet = 0;
    for (std::size_t pos = 0;;) {
        const auto r = recordAt(pos);
        if (!r || r->id == 0x000A) break;  // EOF of the globals
        if (r->id == 0x0085 && firstSheet == 0) {
            if (r->size < 4) throw Damaged("a sheet record is too short");
            firstSheet = U32(s, r->body);
        }
        std::size_t next = r->body + r->size;
        if (r->id == 0x00FC && table.empty()) {
            if (r->size < 8) throw Damaged("the string table is too short");
            table.push_back(*r);
            while (const auto c = recordAt(next)) {
                if (c->id != 0x003C) break;
                table.push_back(*c);
                next = c->body + c->size;
            }
        }
        pos = next;
    }
    if (table.empty()) return {};

    // Walk the strings, noting those whose bytes touch three records or more.
    std::set<std::uint32_t> unreadable;
    const std::uint32_t count = U32(s, table[0].body + 4);
    TableCursor cursor(s, std::move(table));
    cursor.skip(8);  // past the two counts
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint16_t chars = 0;
        std::uint8_t flags = 0;
        cursor.header(chars, flags);
        const std::size_t startRec = cursor.record();
        std::size_t runs = 0;
        std::size_t ext = 0;
        if (flags & 0x08) runs = cursor.byte() | std::size_t(cursor.byte()) << 8;
        if (flags & 0x04) {
            for (int b = 0; b < 4; ++b) ext |= std::size_t(cursor.byte()) << (8 * b);
        }
        cursor.characters(chars, flags & 0x01);
        cursor.skip(4 * runs + ext);
        if (cursor.record() - startRec >= 2) unreadable.insert(i);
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
