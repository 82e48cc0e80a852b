#pragma once

#include <cstdint>
#include <cstring>

namespace lanchou::fuzz {

// The fuzzer's input taken a few bytes at a time; past its end, zeros.
class InputBytes {
public:
    InputBytes(const std::uint8_t* data, std::size_t size) : p_(data), n_(size) {}
    bool more() const { return n_ > 0; }
    std::uint8_t byte() {
        if (n_ == 0) return 0;
        --n_;
        return *p_++;
    }
    std::uint16_t u16() { return std::uint16_t(byte() | byte() << 8); }
    double f64() {
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits |= std::uint64_t(byte()) << (8 * i);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }

private:
    const std::uint8_t* p_;
    std::size_t n_;
};

}  // namespace lanchou::fuzz
