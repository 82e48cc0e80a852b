#pragma once

#include <string_view>

// "C12" as zero-based row 11, column 2: the tests name cells the way a
// spreadsheet shows them. False if malformed or outside a sheet.
inline bool parseCellReference(std::string_view ref, int& row, int& column) {
    constexpr int kMaxRows = 65536, kMaxColumns = 256;
    std::size_t i = 0;
    int col = 0;
    while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z' && i < 3) {
        col = col * 26 + (ref[i] - 'A' + 1);
        ++i;
    }
    if (i == 0 || i == ref.size() || ref[i] == '0' || col > kMaxColumns) return false;
    long r = 0;
    for (; i < ref.size(); ++i) {
        if (ref[i] < '0' || ref[i] > '9') return false;
        r = r * 10 + (ref[i] - '0');
        if (r > kMaxRows) return false;
    }
    row = int(r - 1);
    column = col - 1;
    return true;
}
