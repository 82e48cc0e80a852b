/*
 * Finds the header rows among a table's first held rows and builds a TableLayout from them. Finder
 * caches, for each cell, whether it is blank and which entry its text names. It also caches the
 * entry named by two stacked captions joined, and the top row found for each candidate bottom.
 * locate scores each candidate bottom by the distinct entries its rows name and keeps the best. It
 * then names every column, sorting unnamed columns into result columns or carried ones. Failures,
 * including a missing standard pay, become BatchErrors with hints.
 */
#include "cli/layout/HeaderLocator.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "cli/diag/BatchError.h"
#include "cli/diag/CellReference.h"
#include "cli/diag/Messages.h"
#include "payroll/PayrollInputs.h"

namespace lanchou::cli {
namespace {

// A header spans at most this many rows, its bottom row included.
constexpr std::size_t kMostHeaderRows = 4;
constexpr std::string_view kPathSeparator = " \u203A ";  // ›

std::string_view Cell(const HeldRecord& r, std::size_t c) {
    return c < r.cells.size() ? std::string_view(r.cells[c]) : std::string_view();
}

// A text whose squeezed form is empty counts as blank too.
bool IsBlank(std::string_view s) { return s.empty() || HeaderWording::squeezed(s).empty(); }

// A figure rather than a caption: a number, date or truth value of a
// workbook, or in CSV a text of digits with at most one point.
bool IsFigure(const HeldRecord& r, std::size_t c) {
    // Workbook cells have kinds. CSV cells have none, so they fall through to the text test below.
    const CellKind k = r.kind(c);
    if (k == CellKind::Number || k == CellKind::Date || k == CellKind::Boolean) return true;
    const std::string_view s = Cell(r, c);
    if (s.empty()) return false;
    // One leading sign is skipped. "-12.5" is a figure, while "1.2.3", "-" and "." are not.
    std::size_t i = s[0] == '-' || s[0] == '+';
    bool digit = false;
    int points = 0;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9') {
            digit = true;
        } else if (s[i] == '.') {
            ++points;
        } else {
            return false;
        }
    }
    return digit && points <= 1;
}

std::size_t UsedWidth(const HeldRecord& r) {
    // Trailing blank cells do not count toward the width.
    std::size_t w = r.cells.size();
    while (w > 0 && IsBlank(r.cells[w - 1])) --w;
    return w;
}

// entry is -1 when the column names nothing. path joins the column's non-blank captions from top
// to bottom.
struct Naming {
    int entry = -1;
    bool byCaption = false;
    std::string caption;  // the caption that names it, else the lowest
    std::string path;
};

// Looks at the first rows; what each cell names is worked out once, as the
// search asks for it over and over.
class Finder {
public:
    // plain_ is declared before wording_, so it is built before wording_ may refer to it. Both
    // caches start with one slot per held row.
    Finder(const std::deque<HeldRecord>& rows, const LocatorOptions& o)
        : rows_(rows),
          wording_(o.wording ? *o.wording : plain_),
          cells_(rows.size()),
          tops_(rows.size(), kUnknown) {}

    // A row without figures: a row that may be part of a header.
    bool captionRow(std::size_t i) const {
        const HeldRecord& r = rows_[i];
        // One figure anywhere rules the row out as part of a header.
        for (std::size_t c = 0; c < r.cells.size(); ++c) {
            if (IsFigure(r, c)) return false;
        }
        return true;
    }

    // The header's first row: the rows above its last belong to it while
    // each names more entries (a caption merged down from above, a group
    // caption joined to the one below); a title or a date names none.
    std::size_t top(std::size_t bottom) const {
        if (tops_[bottom] != kUnknown) return tops_[bottom];
        std::size_t t = bottom;
        // Example: row 0 holds a title, row 1 has 基本薪资 merged down over a blank in row 2, and row
        // 2 has 应付房补. Bottom 2 alone names one entry and names two with row 1, so the top moves up
        // to 1. The title adds no entry and stops the climb.
        while (t > 0 && bottom - t + 1 < kMostHeaderRows && captionRow(t - 1) &&
               named(t - 1, bottom) > named(t, bottom)) {
            --t;
        }
        // Stored, so later scores and locate reuse the same top.
        return tops_[bottom] = t;
    }

    // The entry column c is named by in rows top..bottom, -1 for none; with
    // the row and, for a joined caption, the row above it.
    struct Found {
        int entry = -1;
        bool byCaption = false;
        std::size_t row = 0, above = kUnknown;
    };
    Found find(std::size_t top, std::size_t bottom, std::size_t c) const {
        // Scans upward from the bottom, so the lowest caption that names an entry wins.
        for (std::size_t l = bottom + 1; l-- > top;) {
            const CellName& here = cell(l, c);
            if (here.blank) continue;
            if (here.entry >= 0) return {here.entry, here.byCaption, l, kUnknown};
            // 事假 over 天数 names 事假天数.
            for (std::size_t p = l; p-- > top;) {
                if (cell(p, c).blank) continue;
                bool byCaption = false;
                const int e = joined(p, l, c, &byCaption);
                if (e >= 0) return {e, byCaption, l, p};
                break;
            }
        }
        return {};
    }

    Naming name(std::size_t top, std::size_t bottom, std::size_t c) const {
        Naming n;
        // A column that is blank in every row keeps its bottom cell's text and an empty path.
        n.caption = Cell(rows_[bottom], c);  // kept as written when all are blank
        for (std::size_t l = top; l <= bottom; ++l) {
            const std::string_view s = Cell(rows_[l], c);
            if (cell(l, c).blank) continue;
            if (!n.path.empty()) n.path += kPathSeparator;
            n.path += s;
            n.caption = s;  // the lowest, unless one names an entry
        }
        const Found f = find(top, bottom, c);
        if (f.entry >= 0) {
            n.entry = f.entry;
            n.byCaption = f.byCaption;
            // A joined caption is kept as its two texts run together.
            n.caption = f.above == kUnknown ? std::string(Cell(rows_[f.row], c))
                                            : std::string(Cell(rows_[f.above], c)) +
                                                  std::string(Cell(rows_[f.row], c));
        }
        return n;
    }

    std::size_t widthOf(std::size_t top, std::size_t bottom) const {
        std::size_t w = 0;
        for (std::size_t l = top; l <= bottom; ++l) w = std::max(w, rows_[l].cells.size());
        return w;
    }

    // Entries the rows top..bottom name together.
    int named(std::size_t top, std::size_t bottom) const {
        // Each entry counts once, however many columns name it. Entry numbers index a 32-bit set.
        std::bitset<32> entries;
        // The widest row sets the range. Columns past a shorter row read as blank there.
        const std::size_t width = widthOf(top, bottom);
        for (std::size_t c = 0; c < width; ++c) {
            const int e = find(top, bottom, c).entry;
            if (e >= 0) entries.set(std::size_t(e));
        }
        return int(entries.count());
    }

    int score(std::size_t bottom) const { return named(top(bottom), bottom); }

private:
    // Marks a top not yet worked out and, in Found, that no row above was joined.
    static constexpr std::size_t kUnknown = std::size_t(-1);
    struct CellName {
        bool known = false;
        bool blank = true;
        bool byCaption = false;
        int entry = -1;
    };

    // Worked out on first use. A row's cache grows to the larger of c + 1 and the row's width, so
    // later lookups in that row seldom resize it.
    const CellName& cell(std::size_t l, std::size_t c) const {
        std::vector<CellName>& row = cells_[l];
        if (row.size() <= c) row.resize(std::max(c + 1, rows_[l].cells.size()));
        CellName& n = row[c];
        if (!n.known) {
            n.known = true;
            const std::string_view s = Cell(rows_[l], c);
            n.blank = IsBlank(s);
            if (!n.blank) n.entry = wording_.entryNamed(s, &n.byCaption);
        }
        return n;
    }

    int joined(std::size_t above, std::size_t l, std::size_t c, bool* byCaption) const {
        // Packs the upper row, the row and the column into one map key.
        const std::uint64_t key = (std::uint64_t(above) << 48) | (std::uint64_t(l) << 32) | c;
        if (const auto it = joined_.find(key); it != joined_.end()) {
            *byCaption = it->second.second;
            return it->second.first;
        }
        // The upper text comes first in the joined lookup.
        const std::string text =
            std::string(Cell(rows_[above], c)) + std::string(Cell(rows_[l], c));
        const int e = wording_.entryNamed(text, byCaption);
        joined_.emplace(key, std::make_pair(e, *byCaption));
        return e;
    }

    const std::deque<HeldRecord>& rows_;
    HeaderWording plain_;
    const HeaderWording& wording_;
    // mutable because the caches fill in during const queries.
    mutable std::vector<std::vector<CellName>> cells_;
    mutable std::vector<std::size_t> tops_;
    mutable std::map<std::uint64_t, std::pair<int, bool>> joined_;
};

// Code points of a UTF-8 text, as strings.
std::vector<std::string> Characters(std::string_view s) {
    // The lead byte sets the length: 0xF0 and up takes four bytes, 0xE0 three, 0xC0 two, anything
    // else one. substr clamps a sequence cut short at the end.
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = 1;
        const auto b = static_cast<unsigned char>(s[i]);
        if (b >= 0xF0) {
            n = 4;
        } else if (b >= 0xE0) {
            n = 3;
        } else if (b >= 0xC0) {
            n = 2;
        }
        out.emplace_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// The standard-pay entry a caption comes close to, -1 for none: two
// characters in common with a standard-pay wording, or a word for pay.
int CloseToStandardPay(const std::string& squeezed) {
    struct Near {
        std::string_view words;
        int entry;
    };
    static constexpr Near kNear[] = {
        {"基本薪资", 0}, {"基本工资", 0}, {"应付房补", 1}, {"住房补贴", 1}, {"考核岗位津贴", 2}};
    const std::vector<std::string> mine = Characters(squeezed);
    int best = -1;
    // Starting at 1 means a wording must share at least two distinct characters, and only a
    // strictly larger count replaces an earlier match. For example, 基本工资 shares 基, 本 and 资 with
    // 基本薪资 and gives entry 0.
    std::size_t bestShared = 1;
    for (const Near& n : kNear) {
        std::set<std::string> theirs;
        for (const std::string& ch : Characters(n.words)) theirs.insert(ch);
        std::set<std::string> shared;
        for (const std::string& ch : mine) {
            if (theirs.count(ch)) shared.insert(ch);
        }
        if (shared.size() > bestShared) {
            bestShared = shared.size();
            best = n.entry;
        }
    }
    if (best < 0) {
        // Only when no wording comes close does a pay word such as 底薪 point to entry 0.
        for (std::string_view w : {"工资", "薪", "底薪", "月薪"}) {
            if (squeezed.find(w) != std::string::npos) return 0;
        }
    }
    return best;
}

std::string EntryNames() {
    std::string names;
    // Lists every input field as "name (caption)", joined by ", ".
    for (const auto& f : payroll::kInputFields) {
        if (!names.empty()) names += ", ";
        names += Format("%s (%s)", f.name, f.caption);
    }
    return names;
}

}  // namespace

bool HeaderLocator::namesAnEntry(const std::deque<HeldRecord>& rows, const HeaderWording* wording) {
    const HeaderWording plain;
    const HeaderWording& w = wording ? *wording : plain;
    // Only non-empty cells of the first kRowsLookedAt rows are tried, and the first match answers.
    for (std::size_t i = 0; i < rows.size() && i < kRowsLookedAt; ++i) {
        for (const std::string& cell : rows[i].cells) {
            if (!cell.empty() && w.entryNamed(cell) >= 0) return true;
        }
    }
    return false;
}

TableLayout HeaderLocator::locate(const std::deque<HeldRecord>& rows, const LocatorOptions& o) {
    const Finder finder(rows, o);
    // Only these rows compete in the search. A given --header-row may lie further down among the
    // held rows.
    const std::size_t looked = std::min(rows.size(), kRowsLookedAt);
    std::size_t bottom = 0;
    int best = 0;
    if (o.headerRow > 0) {
        bottom = rows.size();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // The search does not stop at a match, so the last held row with that sheet line
            // becomes the bottom.
            if (rows[i].line == o.headerRow) bottom = i;
        }
        if (bottom == rows.size()) {
            throw BatchError(Format(Tr("%s: row %ld (--header-row) is empty or beyond the table"),
                                    o.where.c_str(), o.headerRow));
        }
        // The score may be 0, which then fails below just like a search that found nothing.
        best = finder.score(bottom);
    } else {
        for (std::size_t i = 0; i < looked; ++i) {
            const int s = finder.score(i);
            // Only a strictly greater score replaces the best, so a tie keeps the upper row.
            if (s > best) {
                best = s;
                bottom = i;
            }
        }
    }
    if (best == 0) {
        if (!o.workbook) {
            throw BatchError(Format(
                Tr("%s: no column of the header names a payroll entry. A column is named by a "
                   "field name or caption: %s. When the header looks garbled, the file may be "
                   "in another encoding: name it with --encoding (e.g. --encoding gbk)."),
                (o.where + ":" + std::to_string(rows.empty() ? 1 : rows[bottom].line)).c_str(),
                EntryNames().c_str()));
        }
        throw BatchError(Format(Tr("%s: no row among the first %zu of sheet %s names a payroll "
                                   "entry. A column is named by a field name or caption: %s."),
                                o.where.c_str(), kRowsLookedAt, o.sheet.c_str(),
                                EntryNames().c_str()));
    }

    TableLayout t;
    const std::size_t top = finder.top(bottom);
    t.headerTop = rows[top].line;
    t.headerBottom = rows[bottom].line;
    // Counts held records from the first through the header's bottom row.
    t.headerRecords = bottom + 1;
    t.width = finder.widthOf(top, bottom);
    // For a workbook, the width also covers the widest used row from the header's top down.
    if (o.workbook) {
        for (std::size_t i = top; i < rows.size(); ++i)
            t.width = std::max(t.width, UsedWidth(rows[i]));
    }
    t.columnOf.fill(-1);
    t.resultColumnOf.fill(-1);
    t.entryAt.assign(t.width, -1);
    // References point at the header's bottom row on the sheet.
    const auto ref = [&](std::size_t c) { return SheetCellReference(o.sheet, c, t.headerBottom); };
    for (std::size_t c = 0; c < t.width; ++c) {
        Naming n = finder.name(top, bottom, c);
        if (n.entry >= 0) {
            const auto e = std::size_t(n.entry);
            if (t.columnOf[e] >= 0) {
                throw BatchError(Format(Tr("%s: columns %s and %s both hold %s (%s)"),
                                        (o.where + ":" + std::to_string(t.headerBottom)).c_str(),
                                        ref(std::size_t(t.columnOf[e])).c_str(), ref(c).c_str(),
                                        payroll::kInputFields[e].name,
                                        payroll::kInputFields[e].caption));
            }
            t.columnOf[e] = int(c);
            t.entryAt[c] = n.entry;
            // Counts how the column was named, by caption or by field name.
            ++(n.byCaption ? t.byCaption : t.byName);
        } else if (!n.caption.empty()) {
            const int r = HeaderWording::resultNamed(n.caption);
            // Only the first column for each result is taken. A repeat, or a caption that names no
            // result, is carried.
            if (r >= 0 && t.resultColumnOf[std::size_t(r)] < 0) {
                t.resultColumnOf[std::size_t(r)] = int(c);
            } else {
                t.carried.push_back(c);
            }
        }
        // captions and paths get one element per column, so both are indexed by column.
        t.captions.push_back(std::move(n.caption));
        t.paths.push_back(std::move(n.path));
    }

    // Entries 0, 1 and 2 are the standard pay. The table is refused when none of them has a
    // column.
    if (t.columnOf[0] < 0 && t.columnOf[1] < 0 && t.columnOf[2] < 0) {
        std::string near;
        for (std::size_t c : t.carried) {
            // Only carried columns whose caption comes close to a standard-pay entry get a
            // --column hint.
            const int e = CloseToStandardPay(HeaderWording::squeezed(t.captions[c]));
            if (e < 0) continue;
            near += Format(Tr("\n  %s \u201C%s\u201D: --column \"%s=%s\""), ref(c).c_str(),
                           t.paths[c].c_str(), HeaderWording::squeezed(t.captions[c]).c_str(),
                           payroll::kInputFields[std::size_t(e)].name);
        }
        throw BatchError(Format(
            Tr("%s: no column names the standard pay (BasicSalary 基本薪资, HousingAllowance "
               "应付房补 or AssessedPostAllowance 考核岗位津贴), so no pay can be worked out. %s"),
            o.where.c_str(),
            near.empty()
                ? Tr("Name the column that holds it with --column \"TEXT=BasicSalary\".")
                : (std::string(Tr("Captions that come close, and how to map them:")) + near)
                      .c_str()));
    }
    return t;
}

}  // namespace lanchou::cli
