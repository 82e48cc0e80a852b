#include "cli/compute/FenText.h"

#include <cstring>

namespace lanchou::cli {
namespace {

// "00" to "99": two digits per division, as a row has some twenty amounts.
constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

}  // namespace

std::size_t FenText::write(taxlaw::Fen fen, char* out) {
    // Unsigned, so that the smallest 64-bit number has a magnitude too.
    unsigned long long m = fen < 0 ? 0ULL - static_cast<unsigned long long>(fen)
                                   : static_cast<unsigned long long>(fen);
    char buf[kCapacity];
    char* p = buf + kCapacity;
    p -= 2;
    std::memcpy(p, kPairs + 2 * (m % 100), 2);
    m /= 100;
    *--p = '.';
    while (m >= 100) {
        p -= 2;
        std::memcpy(p, kPairs + 2 * (m % 100), 2);
        m /= 100;
    }
    if (m >= 10) {
        p -= 2;
        std::memcpy(p, kPairs + 2 * m, 2);
    } else {
        *--p = static_cast<char>('0' + m);
    }
    if (fen < 0) *--p = '-';
    const std::size_t length = static_cast<std::size_t>(buf + kCapacity - p);
    std::memcpy(out, p, length);
    return length;
}

}  // namespace lanchou::cli
