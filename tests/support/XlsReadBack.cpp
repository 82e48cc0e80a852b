/*
 * Reads an .xls file back with one of two independent readers and fills the same XlsReadBack shape
 * from each, so a written workbook can be checked against both. withFreexl calls libfreexl in this
 * process, sheet by sheet; withXlrd runs the Python script named at build time and parses its
 * tab-separated lines, whose texts arrive hex-encoded. Either one sets ok only after reading
 * everything; on the first failure it returns with error set and whatever it had gathered.
 */
#include "XlsReadBack.h"

#include <freexl.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#ifndef LANCHOU_XLS_READER_SCRIPT
#error "LANCHOU_XLS_READER_SCRIPT must name read_xls.py"
#endif

namespace {

// Each two hex digits make one byte, "4142" becoming "AB"; a trailing odd digit is dropped.
std::string fromHex(const std::string& hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(char(std::strtol(hex.substr(i, 2).c_str(), nullptr, 16)));
    return out;
}

// Single-quotes for the shell, each ' becoming '\'' so it's turns into 'it'\''s'.
std::string shellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace

XlsReadBack XlsReadBack::withFreexl(const std::string& path) {
    XlsReadBack result;
    const void* handle = nullptr;
    if (int rc = freexl_open(path.c_str(), &handle); rc != FREEXL_OK) {
        result.error = "freexl_open failed: " + std::to_string(rc);
        return result;
    }
    unsigned int sheets = 0;
    freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets);
    for (unsigned short s = 0; s < sheets; ++s) {
        const char* name = nullptr;
        freexl_get_worksheet_name(handle, s, &name);
        result.sheetNames.push_back(name ? name : "");
        // The sheet must be selected before its dimensions and cells are read.
        freexl_select_active_worksheet(handle, s);
        unsigned int rows = 0;
        unsigned short cols = 0;
        freexl_worksheet_dimensions(handle, &rows, &cols);
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK) {
                    result.error = "freexl_get_cell_value failed";
                    freexl_close(handle);
                    return result;
                }
                Key key{s, int(r), c};
                switch (v.type) {
                    // Empty cells are left out of the map.
                    case FREEXL_CELL_NULL:
                        break;
                    case FREEXL_CELL_INT:
                        result.cells[key] = number(v.value.int_value);
                        break;
                    case FREEXL_CELL_DOUBLE:
                        result.cells[key] = number(v.value.double_value);
                        break;
                    case FREEXL_CELL_TEXT:
                    case FREEXL_CELL_SST_TEXT:
                        result.cells[key] = text(v.value.text_value);
                        break;
                    // Any other type is recorded as a marker text, so a comparison with the
                    // expected cell fails.
                    default:
                        result.cells[key] = text("<unexpected cell type>");
                        break;
                }
            }
        }
    }
    freexl_close(handle);
    result.ok = true;
    return result;
}

XlsReadBack XlsReadBack::withXlrd(const std::string& path) {
    XlsReadBack result;
    const std::string cmd = "/usr/bin/python3 " + shellQuote(LANCHOU_XLS_READER_SCRIPT) + " " +
                            shellQuote(path) + " 2>&1";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) {
        result.error = "cannot run python3";
        return result;
    }
    std::string output;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) output.append(buf, n);
    if (::pclose(pipe) != 0) {
        result.error = "xlrd failed: " + output.substr(0, 2000);
        return result;
    }
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> f;
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            f.push_back(line.substr(start, tab - start));
        f.push_back(line.substr(start));
        if (f[0] == "S" && f.size() == 2) {
            result.sheetNames.push_back(fromHex(f[1]));
        } else if (f[0] == "C" && f.size() == 6) {
            Key key{std::stoi(f[1]), std::stoi(f[2]), std::stoi(f[3])};
            if (f[4] == "T") {
                result.cells[key] = text(fromHex(f[5]));
            } else if (f[4] == "N") {
                result.cells[key] = number(std::strtod(f[5].c_str(), nullptr));
            } else {
                result.cells[key] = text("<unexpected cell type " + f[5] + ">");
            }
        } else {
            // Any other line, an empty one included, ends the reading with ok still false.
            result.error = "unexpected xlrd output: " + line;
            return result;
        }
    }
    result.ok = true;
    return result;
}
