#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lanchou::cli {

// How the result columns are headed: by field name (GrossPayable) or by
// caption (应付总额).
enum class HeaderStyle { Names, Captions };

// Which column of a table holds which of the 21 entries.
struct HeaderMatch {
    std::array<int, 21> columnOf;        // entry -> column, -1 when absent
    std::vector<std::size_t> unmatched;  // columns with a heading that names no entry
    int byName = 0;                      // entries found by field name
    int byCaption = 0;                   // entries found by caption
    // Captions in give captions out, field names give field names; a tie
    // goes to captions, the window's own words.
    HeaderStyle style() const {
        return byName > byCaption ? HeaderStyle::Names : HeaderStyle::Captions;
    }
};

// Reads a header row. A heading names an entry by its field name or its
// caption; blanks around it do not matter, nor the case of a field name, nor
// a unit in brackets at its end ("基本薪资（元）", "病假天数 (天)").
class HeaderMatcher {
public:
    // 0..20 for the entry the heading names, -1 for none.
    static int entryNamed(std::string_view heading, bool* byCaption = nullptr);

    // Throws BatchError when two columns name one entry, or when no column
    // names any (`where` is "file:line" for the message).
    static HeaderMatch match(std::span<const std::string_view> header, const std::string& where);

    // A heading as the rules above compare it: blanks around it and a unit
    // in brackets at its end left out.
    static std::string_view bareHeading(std::string_view heading);
    // Whether a bare heading is the field name `name`, in any case.
    static bool isFieldName(std::string_view bare, std::string_view name);

    // The heading of result column r (0..11) in the given style.
    static std::string_view resultHeading(std::size_t r, HeaderStyle style);
};

}  // namespace lanchou::cli
