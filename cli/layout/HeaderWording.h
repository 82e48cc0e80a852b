#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lanchou::cli {

// The words a header cell may use for an entry, beyond the field names and
// captions HeaderMatcher knows: a few common, unambiguous wordings from
// office pay sheets (基本工资 for 基本薪资), and mappings the user gives
// with --column "TEXT=FIELD". Blanks and line breaks inside a caption do not
// matter ("考核岗位\n津贴").
class HeaderWording {
public:
    // Adds "TEXT=FIELD", FIELD a field name (any case) or caption. Throws
    // BatchError when the text has no '=' or FIELD names no entry.
    void addMapping(std::string_view spec);

    // 0..20 for the entry the caption names, -1 for none. byCaption tells a
    // caption (or synonym) from a field name.
    int entryNamed(std::string_view caption, bool* byCaption = nullptr) const;

    // 0..11 for a caption that heads a result column (our own output read
    // again), -1 for none.
    static int resultNamed(std::string_view caption);

    // The caption without blanks, line breaks, or a unit in brackets at its end.
    static std::string squeezed(std::string_view caption);

private:
    std::vector<std::pair<std::string, int>> mappings_;  // squeezed text -> entry
};

}  // namespace lanchou::cli
