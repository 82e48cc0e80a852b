/*
 * Counts commas, semicolons and TABs outside quotes on the first non-blank line, and returns the
 * most frequent of them; a comma wins ties and is also the answer when none of the three appears.
 */
#include "cli/input/DelimiterDetector.h"

namespace lanchou::cli {

char DetectDelimiter(std::string_view start) {
    std::size_t i = 0;
    while (i < start.size() && (start[i] == '\r' || start[i] == '\n')) ++i;
    long comma = 0, semicolon = 0, tab = 0;
    bool quoted = false;
    for (; i < start.size(); ++i) {
        const char c = start[i];
        if (c == '"') {
            quoted = !quoted;  // a doubled quote toggles twice
        } else if (quoted) {
            continue;
        } else if (c == '\n' || c == '\r') {
            break;
        } else if (c == ',') {
            ++comma;
        } else if (c == ';') {
            ++semicolon;
        } else if (c == '\t') {
            ++tab;
        }
    }
    // A semicolon must beat a comma strictly but need only equal a TAB. For example, 2 semicolons,
    // 2 TABs and 1 comma give ';'.
    if (semicolon > comma && semicolon >= tab) return ';';
    if (tab > comma && tab > semicolon) return '\t';
    return ',';
}

}  // namespace lanchou::cli
