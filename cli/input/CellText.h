#pragma once

#include <charconv>
#include <string>
#include <string_view>

namespace lanchou::cli {

// The shortest decimal that reads back to the same double ("5000", "0.1").
inline std::string ShortestDecimal(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// A number written in a file ("5000.0", "1.5E3") as the shortest decimal;
// false when it is no number.
inline bool NumberText(std::string_view written, std::string& out) {
    while (!written.empty() && (written.front() == ' ' || written.front() == '+'))
        written.remove_prefix(1);
    while (!written.empty() && written.back() == ' ') written.remove_suffix(1);
    double v = 0;
    const auto r = std::from_chars(written.data(), written.data() + written.size(), v);
    if (written.empty() || r.ec != std::errc() || r.ptr != written.data() + written.size())
        return false;
    out = ShortestDecimal(v);
    return true;
}

// An ISO 8601 date or date-time ("2026-03-01T08:30:00.000") as the workbook
// readers give dates: "2026-03-01", or "2026-03-01 08:30:00" when it has a time.
inline std::string IsoDateText(std::string_view iso) {
    if (iso.size() < 10) return std::string(iso);
    std::string out(iso.substr(0, 10));
    if (iso.size() >= 19 && (iso[10] == 'T' || iso[10] == ' ')) {
        const std::string_view time = iso.substr(11, 8);
        if (time != "00:00:00") out += " " + std::string(time);
    }
    return out;
}

// Error values as spreadsheets show them.
inline bool IsErrorText(std::string_view t) {
    return t == "#DIV/0!" || t == "#VALUE!" || t == "#REF!" || t == "#NAME?" || t == "#NUM!" ||
           t == "#N/A" || t == "#NULL!" || t.starts_with("Err:");
}

}  // namespace lanchou::cli
