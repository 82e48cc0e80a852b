#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace lanchou::xls {

// Cell record ids.
inline constexpr std::uint16_t kLabelSstRecord = 0x00FD;
inline constexpr std::uint16_t kNumberRecord = 0x0203;
inline constexpr std::uint16_t kRkRecord = 0x027E;
inline constexpr std::uint16_t kMulRkRecord = 0x00BD;

// The cell formats (XF indexes) WorkbookFile writes: General for texts and
// plain numbers, and the built-in number formats "0" and "0.00", so that an
// amount shows as the payroll window shows it.
enum class NumberFormat : std::uint16_t { General = 15, Whole = 16, Cents = 17 };
inline constexpr std::uint16_t kCellXf = std::uint16_t(NumberFormat::General);

// RK: a number in 30 bits, either an integer or the top 30 bits of the
// double, optionally to be divided by 100. Only values that come back
// exactly are written this way; the others take a NUMBER record.
inline constexpr std::int32_t kRkMin = -(1 << 29), kRkMax = (1 << 29) - 1;

inline std::optional<std::uint32_t> toRk(double v) {
    if (v == 0 && std::signbit(v)) return std::nullopt;
    // Integer tests by conversion, not std::trunc: this runs for every number cell.
    if (v >= kRkMin && v <= kRkMax) {
        const auto whole = std::int32_t(v);
        if (double(whole) == v) return std::uint32_t(whole) << 2 | 2;
    }
    const double hundred = v * 100;
    if (hundred >= kRkMin && hundred <= kRkMax) {
        const auto cents = std::int32_t(hundred);
        if (double(cents) == hundred && double(cents) / 100 == v)
            return std::uint32_t(cents) << 2 | 3;
    }
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
    if ((bits & 0x3FFFFFFFFull) == 0) return std::uint32_t(bits >> 32);
    return std::nullopt;
}

// Bytes for SheetRecords kept in one string (a small sheet).
struct StringBytes {
    std::string bytes;
    void append(const char* data, std::size_t n) { bytes.append(data, n); }
    template <std::size_t N>
    void appendFixed(const char* data) {
        bytes.append(data, N);
    }
    std::size_t size() const { return bytes.size(); }
};

// The cell records of one sheet, for cells given row by row and, within a
// row, column by column: LABELSST for texts, RK for numbers that fit (side
// by side in one row they join into one MULRK, 6 bytes a cell instead of
// 14), NUMBER for the others. Also notes what DIMENSIONS needs. `Out` takes
// the bytes: append(data, n) and appendFixed<N>(data).
template <class Out>
class SheetRecords {
public:
    static constexpr int kMaxColumns = 256;
    // A MULRK of a whole row: header, row, first column, 256 cells, last column.
    static constexpr std::size_t kMaxRunBytes = 4 + 4 + 6 * kMaxColumns + 2;

    // A position is row << 8 | column, so positions sort row by row.
    bool comesAfterLast(std::uint32_t position) const {
        return !hasCells_ || position > lastPosition_;
    }

    void text(std::uint32_t position, std::uint32_t sst) {
        noteCell(position);
        flushRun();
        put(kLabelSstRecord, position, sst, 4, kCellXf);
        ++textCells_;
    }

    void number(std::uint32_t position, double value, NumberFormat format = NumberFormat::General) {
        if (const std::optional<std::uint32_t> rk = toRk(value))
            return this->rk(position, *rk, format);
        noteCell(position);
        flushRun();
        put(kNumberRecord, position, std::bit_cast<std::uint64_t>(value), 8, std::uint16_t(format));
    }

    void rk(std::uint32_t position, std::uint32_t rk, NumberFormat format = NumberFormat::General) {
        noteCell(position);
        // The next position after column 255 is column 0 of the next row: a
        // run ends with its row, so it never holds more than one row's columns.
        const bool sameRow = (position >> 8) == (runPosition_ >> 8);
        if (runLength_ != 0 && sameRow && position == runPosition_ + runLength_ &&
            runLength_ < std::uint32_t(kMaxColumns)) {
            runXf_[runLength_] = std::uint16_t(format);
            run_[runLength_++] = rk;  // next column
            return;
        }
        flushRun();
        runPosition_ = position;
        run_[0] = rk;
        runXf_[0] = std::uint16_t(format);
        runLength_ = 1;
    }

    // The records so far, without the numbers still waiting to form a run.
    const Out& records() const { return out_; }
    // Those waiting numbers, as the RK or MULRK record they make.
    std::string pendingRun() const {
        unsigned char buffer[kMaxRunBytes];
        return std::string(reinterpret_cast<const char*>(buffer), encodeRun(buffer));
    }

    bool hasCells() const { return hasCells_; }
    std::uint32_t firstRow() const { return firstPosition_ >> 8; }
    std::uint32_t lastRow() const { return lastPosition_ >> 8; }
    std::uint32_t minColumn() const { return minColumn_; }
    std::uint32_t maxColumn() const { return maxColumn_; }
    std::uint32_t textCells() const { return textCells_; }

private:
    void noteCell(std::uint32_t position) {
        if (!hasCells_) firstPosition_ = position;
        hasCells_ = true;
        lastPosition_ = position;
        const std::uint32_t column = position & 0xFF;
        if (column < minColumn_) minColumn_ = column;
        if (column > maxColumn_) maxColumn_ = column;
    }

    // Header and body in one block: LABELSST 14 bytes, NUMBER 18.
    void put(std::uint16_t id, std::uint32_t position, std::uint64_t value, int valueBytes,
             std::uint16_t xf) {
        unsigned char rec[18];
        const std::uint16_t fields[5] = {id, std::uint16_t(6 + valueBytes),
                                         std::uint16_t(position >> 8),
                                         std::uint16_t(position & 0xFF), xf};
        for (int i = 0; i < 5; ++i) {
            rec[2 * i] = std::uint8_t(fields[i] & 0xFF);
            rec[2 * i + 1] = std::uint8_t(fields[i] >> 8);
        }
        for (int i = 0; i < valueBytes; ++i) rec[10 + i] = std::uint8_t(value >> (8 * i));
        if (valueBytes == 4) {
            out_.template appendFixed<14>(reinterpret_cast<const char*>(rec));
        } else {
            out_.template appendFixed<18>(reinterpret_cast<const char*>(rec));
        }
    }

    std::size_t encodeRun(unsigned char* out) const {
        if (runLength_ == 0) return 0;
        const std::size_t n = runLength_;
        const std::uint16_t first = std::uint16_t(runPosition_ & 0xFF);
        std::size_t at = 0;
        auto put16 = [&](std::uint16_t v) {
            out[at++] = std::uint8_t(v & 0xFF);
            out[at++] = std::uint8_t(v >> 8);
        };
        put16(n == 1 ? kRkRecord : kMulRkRecord);
        put16(std::uint16_t(n == 1 ? 10 : 6 + 6 * n));
        put16(std::uint16_t(runPosition_ >> 8));
        put16(first);
        for (std::size_t k = 0; k < n; ++k) {
            put16(runXf_[k]);
            put16(std::uint16_t(run_[k] & 0xFFFF));
            put16(std::uint16_t(run_[k] >> 16));
        }
        if (n > 1) put16(std::uint16_t(first + n - 1));
        return at;
    }

    void flushRun() {
        if (runLength_ == 0) return;
        unsigned char buffer[kMaxRunBytes];
        out_.append(reinterpret_cast<const char*>(buffer), encodeRun(buffer));
        runLength_ = 0;
    }

    Out out_;
    std::uint32_t firstPosition_ = 0;
    std::uint32_t lastPosition_ = 0;
    std::uint32_t minColumn_ = 0xFF;
    std::uint32_t maxColumn_ = 0;
    std::uint32_t textCells_ = 0;
    bool hasCells_ = false;
    std::uint32_t runPosition_ = 0;
    std::uint32_t runLength_ = 0;
    std::array<std::uint32_t, kMaxColumns> run_{};
    std::array<std::uint16_t, kMaxColumns> runXf_{};
};

}  // namespace lanchou::xls
