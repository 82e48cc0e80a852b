#include "cli/compute/FenText.h"

namespace lanchou::cli {

std::size_t FenText::write(taxlaw::Fen fen, char* out) {
    // Unsigned, so that the smallest 64-bit number has a magnitude too.
    unsigned long long magnitude = fen < 0 ? 0ULL - static_cast<unsigned long long>(fen)
                                           : static_cast<unsigned long long>(fen);
    char digits[24];
    std::size_t n = 0;
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0 || n < 3);
    std::size_t length = 0;
    if (fen < 0) out[length++] = '-';
    while (n > 2) out[length++] = digits[--n];
    out[length++] = '.';
    out[length++] = digits[1];
    out[length++] = digits[0];
    return length;
}

}  // namespace lanchou::cli
