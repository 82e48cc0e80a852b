#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lanchou::cli {

// libfreexl cannot read a shared text whose characters run over more than
// two records (the string table and one continuation, about 8,000 Chinese
// characters): it then returns a cut text, other cells' texts, or nothing,
// without a word. This looks at the file's own string table first.
class XlsSharedTextCheck {
public:
    // The reference ("B7") of the first cell of the first sheet that holds
    // such a text ("?" when no cell uses it), or nothing when every text is
    // readable. A file this check cannot follow gives nothing too; libfreexl
    // then judges it.
    static std::optional<std::string> firstUnreadableCell(std::string_view file);
};

}  // namespace lanchou::cli
