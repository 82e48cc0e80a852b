#pragma once

#include <cstddef>
#include <string>

#include "taxlaw/Fen.h"

namespace lanchou::cli {

// The amount text of a number of fen: "-1234.05", "0.00"; exactly what the
// window's "0.00" format shows for the same amount.
class FenText {
public:
    static constexpr std::size_t kCapacity = 24;
    // Writes into `out` (kCapacity characters of room); returns the length.
    static std::size_t write(taxlaw::Fen fen, char* out);
    static std::string text(taxlaw::Fen fen) {
        char buf[kCapacity];
        return std::string(buf, write(fen, buf));
    }
};

}  // namespace lanchou::cli
