#pragma once

#include <string>

namespace lanchou::cli {

// "B7" for column 1 (counted from 0) of sheet row 7 (counted from 1).
inline std::string CellReference(std::size_t column, long row) {
    std::string letters;
    for (std::size_t c = column + 1; c > 0; c = (c - 1) / 26) {
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    }
    return letters + std::to_string(row);
}

}  // namespace lanchou::cli
