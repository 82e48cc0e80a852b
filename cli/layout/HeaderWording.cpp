/*
 * Resolves the text of a header cell to one of the 21 payroll entries, or to one of the 12 result
 * columns, comparing it in squeezed form: every blank removed and a bracketed unit at its end cut
 * off. entryNamed tries the user's --column mappings first, then HeaderMatcher's field names and
 * captions, then the built-in synonyms, so a mapping can override a standard caption. Mappings
 * only take part in lookups made after addMapping has stored them.
 */
#include "cli/layout/HeaderWording.h"

#include <array>

#include "cli/diag/BatchError.h"
#include "cli/diag/Messages.h"
#include "cli/layout/HeaderMatcher.h"
#include "payroll/PayrollInputs.h"
#include "payroll/PayrollResults.h"

namespace lanchou::cli {
namespace {

// words is compared with a squeezed heading, so it is stored without blanks; entry is the entry
// index, 0..20.
struct Synonym {
    std::string_view words;
    int entry;
};

// Wordings common on office pay sheets that can mean one entry only.
constexpr std::array<Synonym, 13> kSynonyms{{
    {"基本工资", 0},
    {"住房补贴", 1},
    {"房补", 1},
    {"职务补贴", 3},
    {"地区补贴", 4},
    {"岗位补贴", 5},
    {"住宿补贴", 7},
    {"伙食补贴", 8},
    {"工作日加班", 11},
    {"休息日加班", 12},
    {"周末加班", 12},
    {"节假日加班", 13},
    {"计薪天数", 20},
}};

bool EndsWith(std::string_view s, std::string_view p) {
    return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}

// Length of the blank at the start of s: ASCII blanks, line breaks, the
// no-break and the ideographic space.
std::size_t BlankAt(std::string_view s) {
    // Returns a length in bytes: the no-break space is two bytes in UTF-8 and the ideographic
    // space three, so the caller skips the whole character.
    if (s.empty()) return 0;
    if (s[0] == ' ' || s[0] == '\t' || s[0] == '\r' || s[0] == '\n') return 1;
    if (s.substr(0, 2) == "\u00A0") return 2;
    if (s.substr(0, 3) == "\u3000") return 3;
    return 0;
}

}  // namespace

// Removes blanks anywhere in the text, not just at its ends: "考核岗位\n津贴" becomes "考核岗位津贴".
std::string HeaderWording::squeezed(std::string_view caption) {
    std::string s;
    s.reserve(caption.size());
    while (!caption.empty()) {
        if (const std::size_t n = BlankAt(caption)) {
            caption.remove_prefix(n);
        } else {
            s += caption[0];
            caption.remove_prefix(1);
        }
    }
    // "基本薪资（元）" -> "基本薪资": one bracketed tail, half- or full-width.
    if (EndsWith(s, ")") || EndsWith(s, "）")) {
        // Cuts at the later of the last '(' and the last '（', so with mixed brackets the rightmost
        // opening wins.
        std::size_t open = s.rfind('(');
        const std::size_t full = s.rfind("（");
        if (full != std::string::npos && (open == std::string::npos || full > open)) open = full;
        // open > 0 keeps a heading that is all bracket, such as "(元)", whole rather than leaving
        // it empty.
        if (open != std::string::npos && open > 0) s.resize(open);
    }
    return s;
}

void HeaderWording::addMapping(std::string_view spec) {
    // The last '=' splits the text, so TEXT may hold '=': "A=B=BasicSalary" maps "A=B". eq == 0
    // refuses an empty TEXT.
    const std::size_t eq = spec.rfind('=');
    const int entry =
        eq == std::string_view::npos ? -1 : HeaderMatcher::entryNamed(spec.substr(eq + 1));
    if (eq == std::string_view::npos || eq == 0 || entry < 0) {
        throw BatchError(Format(Tr("--column takes \"TEXT=FIELD\", FIELD a payroll entry's field "
                                   "name or caption (e.g. --column \"底薪=BasicSalary\"): %s"),
                                std::string(spec).c_str()));
    }
    // Duplicates are kept; entryNamed returns the first mapping that matches, so the earliest
    // --column wins.
    mappings_.emplace_back(squeezed(spec.substr(0, eq)), entry);
}

int HeaderWording::entryNamed(std::string_view caption, bool* byCaption) const {
    if (!mappings_.empty()) {
        const std::string s = squeezed(caption);
        for (const auto& [text, entry] : mappings_) {
            if (text == s) {
                // A user mapping counts as a caption, which sways HeaderMatch::style toward
                // captions.
                if (byCaption) *byCaption = true;
                return entry;
            }
        }
    }
    // HeaderMatcher uses its own comparison, which ignores only blanks around the heading, so
    // synonyms and mappings are the only lookups that see through inner blanks.
    if (const int e = HeaderMatcher::entryNamed(caption, byCaption); e >= 0) return e;
    const std::string s = squeezed(caption);
    for (const Synonym& syn : kSynonyms) {
        if (s == syn.words) {
            if (byCaption) *byCaption = true;
            return syn.entry;
        }
    }
    return -1;
}

// Compares a caption exactly, and a field name in any case by setting bit 0x20 on both sides:
// "grosspayable" matches "GrossPayable".
int HeaderWording::resultNamed(std::string_view caption) {
    const std::string s = squeezed(caption);
    for (std::size_t r = 0; r < payroll::kResultFields.size(); ++r) {
        if (s == HeaderMatcher::resultHeading(r, HeaderStyle::Captions)) return int(r);
        const std::string_view name = HeaderMatcher::resultHeading(r, HeaderStyle::Names);
        if (s.size() == name.size()) {
            bool same = true;
            for (std::size_t i = 0; i < s.size() && same; ++i) {
                same = (s[i] | 0x20) == (name[i] | 0x20);
            }
            if (same) return int(r);
        }
    }
    return -1;
}

}  // namespace lanchou::cli
