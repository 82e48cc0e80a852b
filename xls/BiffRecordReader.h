#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lanchou::xls {

struct BiffRecord {
    std::uint16_t id = 0;
    std::string_view body;
    std::size_t offset = 0;  // of the record's header in the stream
};

// The records of a BIFF8 stream, one after the other. A record whose body
// runs past the stream is a damaged workbook (ReadError), never cut short.
class BiffRecordReader {
public:
    static constexpr std::uint16_t kContinue = 0x003C;

    explicit BiffRecordReader(std::string_view stream, std::size_t at = 0);

    // False at the stream's end.
    bool next(BiffRecord& record);
    // The bodies of the CONTINUE records right after the last one read,
    // which they extend; they are then passed over.
    std::vector<std::string_view> continuations();

private:
    std::string_view stream_;
    std::size_t at_;
};

// Reads a record's body and its continuations as one run of bytes; every read
// is checked against what is left (ReadError otherwise). Strings follow the
// rule of continued records: where a string's characters run on into the
// next part, that part begins with a flags byte of its own.
class BiffCursor {
public:
    explicit BiffCursor(std::string_view body) : parts_{body} {}
    explicit BiffCursor(std::vector<std::string_view> parts) : parts_(std::move(parts)) {}

    std::size_t leftInPart() const {
        return part_ < parts_.size() ? parts_[part_].size() - at_ : 0;
    }
    bool atEnd();

    std::uint8_t u8();
    std::uint16_t u16();
    std::uint32_t u32();
    double f64();
    void skip(std::size_t n);

    // A Unicode string whose character count has `countBytes` (1 or 2)
    // bytes, as UTF-8. Rich-text runs and extended data are passed over.
    // The count and flags must lie in one part.
    std::string unicodeString(int countBytes);

private:
    void read(void* to, std::size_t n);
    void nextPart();

    std::vector<std::string_view> parts_;
    std::size_t part_ = 0;
    std::size_t at_ = 0;  // in parts_[part_], never past its end
};

}  // namespace lanchou::xls
