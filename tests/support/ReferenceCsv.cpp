/*
 * Splits a whole CSV text into rows of cells with a small state machine, noting the line each row
 * starts on, while CountLineEnds counts line ends by the same rules. A leading UTF-8 byte order
 * mark is dropped and flagged. A quote still open at the end stops reading: the rows before it
 * stay and unclosedQuoteLine gets the line where it opened.
 */
#include "ReferenceCsv.h"

namespace lanchou::reference {

long CountLineEnds(const std::string& s) {
    long n = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] == '\r' || (s[i] == '\n' && (i == 0 || s[i - 1] != '\r'))) ++n;
    return n;
}

ReferenceCsv ReferenceCsvRead(const std::string& text) {
    enum { FieldStart, Unquoted, Quoted, QuoteInQuoted, AfterQuoted };
    ReferenceCsv r;
    std::string s = text;
    if (s.rfind("\xEF\xBB\xBF", 0) == 0) {
        r.byteOrderMark = true;
        s.erase(0, 3);
    }
    std::size_t i = 0;
    long line = 1;
    while (i < s.size()) {
        std::vector<std::string> cells;
        std::string cell;
        int state = FieldStart;
        bool anyQuote = false;
        long start = line, quoteLine = line;
        for (;;) {
            if (i == s.size()) {
                if (state == Quoted) {
                    r.unclosedQuoteLine = quoteLine;
                    return r;
                }
                cells.push_back(cell);
                break;
            }
            const char c = s[i];
            const bool crlf = c == '\r' && i + 1 < s.size() && s[i + 1] == '\n';
            if (state == Quoted) {
                if (c == '"') {
                    state = QuoteInQuoted;
                } else {
                    // Breaks inside quotes stay in the cell and still advance the line; for CR LF
                    // only the LF counts.
                    if (c == '\n' || (c == '\r' && !crlf)) ++line;
                    cell += c;
                }
                ++i;
                continue;
            }
            if (state == FieldStart && c == '"') {
                state = Quoted;
                anyQuote = true;
                quoteLine = line;
                ++i;
                continue;
            }
            if (state == QuoteInQuoted && c == '"') {
                cell += '"';
                state = Quoted;
                ++i;
                continue;
            }
            if (c == ',') {
                cells.push_back(cell);
                cell.clear();
                state = FieldStart;
                ++i;
                continue;
            }
            if (c == '\n' || c == '\r') {
                i += crlf ? 2 : 1;
                ++line;
                cells.push_back(cell);
                break;
            }
            cell += c;
            // Text after a closing quote is kept as is: "ab"c reads as abc.
            state = state == QuoteInQuoted ? AfterQuoted : state == FieldStart ? Unquoted : state;
            ++i;
        }
        // A blank line is skipped, but a line holding only "" is a row with one empty cell.
        if (cells.size() == 1 && cells[0].empty() && !anyQuote) continue;
        r.rows.push_back(cells);
        r.lines.push_back(start);
    }
    return r;
}

}  // namespace lanchou::reference
