#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Hand-made BIFF8 records, for workbooks no program writes: damaged or
// crafted ones, and shapes our writer never makes.
namespace lanchou::testing {

inline std::string Le16(unsigned v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }
inline std::string Le32(std::uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }

// A record whose length field says `declared` (its body's size unless given).
inline std::string Record(unsigned id, std::string_view body, long declared = -1) {
    return Le16(id) + Le16(declared < 0 ? unsigned(body.size()) : unsigned(declared)) +
           std::string(body);
}

inline std::string Bof(unsigned type) {  // 0x0005 globals, 0x0010 sheet
    return Record(0x0809,
                  Le16(0x0600) + Le16(type) + Le16(0x0DBB) + Le16(1996) + std::string(8, '\0'));
}
inline std::string Eof() { return Record(0x000A, ""); }

// BOUNDSHEET of a visible worksheet whose BOF is at `offset`.
inline std::string BoundSheet(std::uint32_t offset, std::string_view latin1Name) {
    return Record(
        0x0085, Le32(offset) + Le16(0) + char(latin1Name.size()) + '\0' + std::string(latin1Name));
}

inline std::string LabelSst(unsigned row, unsigned col, std::uint32_t index) {
    return Record(0x00FD, Le16(row) + Le16(col) + Le16(15) + Le32(index));
}

// A workbook stream: globals made of `globalsBody` between BOF and EOF, with a
// BOUNDSHEET that points at the one sheet, whose cells are `sheetBody`.
inline std::string WorkbookStream(std::string_view globalsBody, std::string_view sheetBody,
                                  std::string_view sheetName = "Sheet1") {
    const std::string head = Bof(0x0005);
    const std::size_t sheetAt =
        head.size() + BoundSheet(0, sheetName).size() + globalsBody.size() + Eof().size();
    return head + BoundSheet(std::uint32_t(sheetAt), sheetName) + std::string(globalsBody) + Eof() +
           Bof(0x0010) + std::string(sheetBody) + Eof();
}

}  // namespace lanchou::testing
