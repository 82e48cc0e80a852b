#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lanchou::cli {

// libfreexl cannot read a shared text whose characters run over more than
// two records (the string table and one continuation, about 8,000 Chinese
// characters): it then returns a cut text, other cells' texts, or nothing,
// without a word. This looks at the file's own string table first.
class XlsSharedTextCheck {
public:
    // A compound file or string table that holds less than it declares.
    struct Damaged : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // The reference ("B7") of the first cell of the first sheet that holds
    // such a text ("?" when no cell uses it), or nothing when every text is
    // readable. A file that is no compound file, or keeps its workbook in the
    // mini stream, gives nothing: libfreexl then judges it. Throws Damaged
    // when a sector chain or a record is shorter than what it must hold.
    static std::optional<std::string> firstUnreadableCell(std::string_view file);
};

}  // namespace lanchou::cli
