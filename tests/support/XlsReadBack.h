#pragma once

#include <map>
#include <string>
#include <tuple>
#include <vector>

// What an independent reader found in an .xls file: sheet names and every
// non-empty cell, keyed by (sheet, row, column), all zero-based.
struct XlsReadBack {
    struct Cell {
        bool isNumber = false;
        std::string text;  // UTF-8, for texts
        double number = 0;
        bool operator==(const Cell&) const = default;
    };
    using Key = std::tuple<int, int, int>;

    bool ok = false;
    std::string error;
    std::vector<std::string> sheetNames;
    std::map<Key, Cell> cells;

    // Debian's libfreexl, in this process.
    static XlsReadBack withFreexl(const std::string& path);
    // Debian's python3-xlrd, run with the system's /usr/bin/python3.
    static XlsReadBack withXlrd(const std::string& path);

    static Cell text(std::string t) { return {false, std::move(t), 0}; }
    static Cell number(double n) { return {true, {}, n}; }
};
