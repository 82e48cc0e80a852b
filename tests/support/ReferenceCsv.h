#pragma once

#include <string>
#include <vector>

namespace lanchou::reference {

// The CSV reading rules applied to a whole string at once, with no buffer to
// refill and no unquoting in place: what CsvReader must agree with.
struct ReferenceCsv {
    std::vector<std::vector<std::string>> rows;
    std::vector<long> lines;     // line each row starts on
    long unclosedQuoteLine = 0;  // where a never-closed quote opened; 0 when none
    bool byteOrderMark = false;
};

ReferenceCsv ReferenceCsvRead(const std::string& text);

// Line ends as the CSV rules count them (LF, CR LF or a lone CR) in text.
long CountLineEnds(const std::string& text);

}  // namespace lanchou::reference
