// The header locator over any first rows of a table: rows split at '\n',
// cells at '\t'; a cell starting with '#' is a workbook number. The first
// byte says whether the table is a workbook and which row is given as the
// header. Either a clear refusal, or a layout that holds together: every
// entry column named by its caption, no two columns for one entry, some
// standard pay named, and at least as many entries named as any one of the
// first 20 rows names by itself.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "cli/diag/BatchError.h"
#include "cli/layout/HeaderLocator.h"
#include "cli/layout/HeaderWording.h"

namespace {

using namespace lanchou::cli;

std::deque<HeldRecord> Rows(std::string_view text, bool workbook) {
    std::deque<HeldRecord> rows;
    long line = 0;
    while (!text.empty() || line == 0) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view row = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        HeldRecord r;
        r.line = ++line;
        for (;;) {
            const std::size_t tab = std::min(row.find('\t'), row.size());
            std::string cell(row.substr(0, tab));
            const bool number = workbook && !cell.empty() && cell[0] == '#';
            if (number) cell.erase(0, 1);
            if (workbook) {
                r.kinds.push_back(number         ? CellKind::Number
                                  : cell.empty() ? CellKind::Empty
                                                 : CellKind::Text);
                r.formulas.push_back(false);
                r.formats.emplace_back();
            }
            r.cells.push_back(std::move(cell));
            if (tab == row.size()) break;
            row.remove_prefix(tab + 1);
        }
        if (std::all_of(r.cells.begin(), r.cells.end(), [](auto& c) { return c.empty(); }))
            continue;  // readers pass over empty rows
        rows.push_back(std::move(r));
        if (text.empty()) break;
    }
    return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool workbook = data[0] & 1;
    const long given = (data[0] >> 1) & 7;  // 0: find the header
    const std::deque<HeldRecord> rows =
        Rows(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1), workbook);
    if (rows.empty()) return 0;
    HeaderWording wording;
    wording.addMapping("底薪=BasicSalary");
    LocatorOptions o;
    o.wording = &wording;
    o.headerRow = given;
    o.workbook = workbook;
    o.where = "in";
    o.sheet = "表";
    TableLayout t;
    try {
        t = HeaderLocator::locate(rows, o);
    } catch (const BatchError&) {
        return 0;  // a refusal in words is fine; what it says is the unit tests' part
    }
    FUZZ_CHECK(t.headerTop <= t.headerBottom, "header rows %ld..%ld", t.headerTop, t.headerBottom);
    FUZZ_CHECK(t.headerRecords >= 1 && t.headerRecords <= rows.size(), "header ends at record %zu",
               t.headerRecords);
    FUZZ_CHECK(rows[t.headerRecords - 1].line == t.headerBottom, "header's last row");
    if (given)
        FUZZ_CHECK(t.headerBottom == given, "row %ld given, %ld taken", given, t.headerBottom);
    FUZZ_CHECK(
        t.captions.size() == t.width && t.paths.size() == t.width && t.entryAt.size() == t.width,
        "layout of %zu columns", t.width);

    std::set<int> named;
    for (std::size_t e = 0; e < t.columnOf.size(); ++e) {
        const int c = t.columnOf[e];
        if (c < 0) continue;
        FUZZ_CHECK(std::size_t(c) < t.width && t.entryAt[std::size_t(c)] == int(e),
                   "entry %zu in column %d", e, c);
        FUZZ_CHECK(wording.entryNamed(t.captions[std::size_t(c)]) == int(e),
                   "column %d headed \"%s\" holds entry %zu", c, t.captions[std::size_t(c)].c_str(),
                   e);
        named.insert(int(e));
    }
    FUZZ_CHECK(t.columnOf[0] >= 0 || t.columnOf[1] >= 0 || t.columnOf[2] >= 0,
               "no standard pay, yet accepted");
    for (std::size_t c = 0; c < t.width; ++c) {
        if (t.entryAt[c] >= 0) continue;
        FUZZ_CHECK(wording.entryNamed(t.captions[c]) < 0 ||
                       std::count(t.columnOf.begin(), t.columnOf.end(),
                                  wording.entryNamed(t.captions[c])) > 0,
                   "column %zu headed \"%s\" names an entry but is carried", c,
                   t.captions[c].c_str());
    }
    if (!given) {
        for (std::size_t i = 0; i < rows.size() && i < HeaderLocator::kRowsLookedAt; ++i) {
            std::set<int> own;
            for (const std::string& cell : rows[i].cells) {
                const int e = wording.entryNamed(cell);
                if (e >= 0) own.insert(e);
            }
            FUZZ_CHECK(own.size() <= named.size(), "row %zu names %zu entries, the header %zu", i,
                       own.size(), named.size());
        }
    }
    return 0;
}
