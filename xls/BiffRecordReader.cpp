/*
 * Splits a BIFF8 workbook stream into records and reads their bodies. BiffRecordReader walks the
 * stream from a start offset and hands out each record as an id, a body view into the stream and
 * its header offset. continuations() gathers the bodies of the CONTINUE records that follow, so a
 * BiffCursor can read a record and its continuations as one run of bytes. BiffCursor keeps a part
 * index and an offset inside that part, and every typed read goes through read(), which crosses
 * part borders and throws once the parts run out. unicodeString also handles the flags byte that
 * begins each part a string's characters run on into.
 */
#include "xls/BiffRecordReader.h"

#include <algorithm>
#include <cstring>

#include "xls/ReadError.h"
#include "xls/Utf16.h"

namespace lanchou::xls {
namespace {

[[noreturn]] void Damaged(const char* what) {
    throw ReadError(ReadError::Kind::Damaged, std::string("workbook stream: ") + what);
}

}  // namespace

BiffRecordReader::BiffRecordReader(std::string_view stream, std::size_t at)
    : stream_(stream), at_(at) {
    if (at > stream.size()) Damaged("a sheet starts past the stream");
}

bool BiffRecordReader::next(BiffRecord& record) {
    if (at_ == stream_.size()) return false;
    // Fewer than 4 bytes left, but not zero, is a header cut by the stream's end, so it is
    // reported as damage rather than taken as the end.
    if (stream_.size() - at_ < 4) Damaged("a record's header is cut");
    std::uint16_t head[2];
    std::memcpy(head, stream_.data() + at_, 4);
    // The length is compared with what remains after the header, so no sum can overflow; e.g. at
    // offset 10 in a 20-byte stream, a length of 8 fails because only 6 bytes follow.
    if (stream_.size() - at_ - 4 < head[1]) Damaged("a record runs past the stream");
    record.id = head[0];
    record.body = stream_.substr(at_ + 4, head[1]);
    record.offset = at_;
    at_ += 4 + std::size_t(head[1]);
    return true;
}

std::vector<std::string_view> BiffRecordReader::continuations() {
    std::vector<std::string_view> bodies;
    for (;;) {
        const std::size_t save = at_;
        BiffRecord r;
        // Checking for a full header first keeps next() from throwing when too few bytes remain to
        // make a record; the loop just stops.
        if (stream_.size() - at_ < 4 || !next(r)) break;
        if (r.id != kContinue) {
            // A record that is not a CONTINUE is put back, so the following next() returns it.
            at_ = save;
            break;
        }
        bodies.push_back(r.body);
    }
    return bodies;
}

void BiffCursor::nextPart() {
    ++part_;
    at_ = 0;
}

bool BiffCursor::atEnd() {
    while (part_ < parts_.size() && at_ == parts_[part_].size()) nextPart();
    return part_ >= parts_.size();
}

void BiffCursor::read(void* to, std::size_t n) {
    auto* out = static_cast<char*>(to);
    while (n > 0) {
        if (atEnd()) Damaged("a record is too short for what it must hold");
        const std::size_t k = std::min(n, leftInPart());
        // A null target, as from skip(), only advances.
        if (out) {
            std::memcpy(out, parts_[part_].data() + at_, k);
            out += k;
        }
        at_ += k;
        n -= k;
    }
}

std::uint8_t BiffCursor::u8() {
    std::uint8_t v;
    read(&v, 1);
    return v;
}
std::uint16_t BiffCursor::u16() {
    std::uint16_t v;
    read(&v, 2);
    return v;
}
std::uint32_t BiffCursor::u32() {
    std::uint32_t v;
    read(&v, 4);
    return v;
}
double BiffCursor::f64() {
    double v;
    read(&v, 8);
    return v;
}
void BiffCursor::skip(std::size_t n) { read(nullptr, n); }

std::string BiffCursor::unicodeString(int countBytes) {
    // atEnd() first moves past used-up parts, so the check applies to the part that will hold the
    // count and the flags byte.
    if (atEnd() || leftInPart() < std::size_t(countBytes) + 1) {
        Damaged("a string's header is cut");
    }
    const std::size_t count = countBytes == 1 ? u8() : u16();
    std::uint8_t flags = u8();
    const std::size_t runs = (flags & 0x08) ? u16() : 0;
    const std::size_t ext = (flags & 0x04) ? u32() : 0;
    std::string out;
    std::u16string wide;
    // Example: with 5 two-byte characters and 6 bytes left in the part, 3 are taken here; the next
    // part's own flags byte then decides whether the last 2 are one or two bytes wide.
    for (std::size_t left = count; left > 0;) {
        if (leftInPart() == 0) {
            // The characters run on: the next part starts with their flags.
            nextPart();
            if (part_ >= parts_.size() || parts_[part_].empty()) {
                Damaged("a string ends before its characters");
            }
            flags = std::uint8_t(parts_[part_][0]);
            at_ = 1;
        }
        const std::size_t width = (flags & 0x01) ? 2 : 1;
        const std::size_t fit = std::min(left, leftInPart() / width);
        if (fit == 0) Damaged("a character is cut");
        const std::string_view bytes = parts_[part_].substr(at_, fit * width);
        if (width == 1) {
            // Pending UTF-16 is flushed first, so the output keeps the characters in order.
            if (!wide.empty()) {
                appendUtf8(out, wide);
                wide.clear();
            }
            appendLatin1AsUtf8(out, bytes);
        } else {
            // UTF-16 collected whole, so that a pair split by a part still joins.
            const std::size_t was = wide.size();
            wide.resize(was + fit);
            std::memcpy(wide.data() + was, bytes.data(), bytes.size());
        }
        at_ += fit * width;
        left -= fit;
    }
    appendUtf8(out, wide);
    // Each rich-text run takes 4 bytes; the extended data's length in bytes came from its u32.
    skip(4 * runs + ext);
    return out;
}

}  // namespace lanchou::xls
