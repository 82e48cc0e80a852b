/*
 * Turns OpenDocument style XML into format codes as SAX events arrive. Each data style element
 * (number, percentage, currency, date, time) builds code_ from its direct children, and finishData
 * stores the code in data_ when the element ends. Table-cell styles go into cells_ with their data
 * style and parent. format() walks a cell style's parents to the first that names a data style,
 * follows its "value()>=0" map, and caches the answer in resolved_.
 */
#include "cli/input/OdsNumberStyles.h"

#include <algorithm>
#include <cstdlib>

namespace lanchou::cli {
namespace {

// A missing attribute gives the fallback; a present one is clamped to 0..30.
std::size_t Digits(const char** a, std::string_view name, std::size_t fallback) {
    const char* v = XmlHandler::attribute(a, name);
    if (!v) return fallback;
    return static_cast<std::size_t>(std::clamp(std::strtol(v, nullptr, 10), 0L, 30L));
}

bool IsLong(const char** a) {
    const char* v = XmlHandler::attribute(a, "style");
    return v && std::string_view(v) == "long";
}

bool IsTrue(const char* v) { return v && std::string_view(v) == "true"; }

}  // namespace

void OdsNumberStyles::start(std::string_view name, const char** a) {
    if (kind_ != Kind::None) {
        ++depth_;
        // depth_ counts elements opened inside the data style; only its direct children shape the
        // code.
        if (depth_ != 1) return;  // only the style's own parts
        const bool isDate = kind_ == Kind::Date || kind_ == Kind::Time;
        if (name == "number" && !isDate) {
            const std::size_t places = Digits(a, "decimal-places", 0);
            const std::size_t least = std::min(Digits(a, "min-decimal-places", places), places);
            const std::size_t whole = std::max<std::size_t>(Digits(a, "min-integer-digits", 1), 1);
            // For example, decimal-places=2, min-decimal-places=1, min-integer-digits=1 and
            // grouping=true give "#,##0" + ".0#", that is "#,##0.0#". Required decimals never
            // exceed the places, and the whole part keeps at least one digit.
            code_ += IsTrue(attribute(a, "grouping")) ? "#,##" + std::string(whole, '0')
                                                      : std::string(whole, '0');
            if (places > 0)
                code_ += "." + std::string(least, '0') + std::string(places - least, '#');
        } else if (name == "text" || name == "currency-symbol") {
            // The text is gathered until this element ends and is then written by literal().
            inText_ = true;
            text_.clear();
        } else if (name == "year" && isDate) {
            code_ += IsLong(a) ? "yyyy" : "yy";
        } else if (name == "month" && isDate) {
            const bool textual = IsTrue(attribute(a, "textual"));
            code_ += textual ? (IsLong(a) ? "mmmm" : "mmm") : (IsLong(a) ? "mm" : "m");
        } else if (name == "day" && isDate) {
            code_ += IsLong(a) ? "dd" : "d";
        } else if (name == "day-of-week" && isDate) {
            code_ += IsLong(a) ? "dddd" : "ddd";
        } else if (name == "hours" && isDate) {
            code_ += IsLong(a) ? "hh" : "h";
        } else if (name == "minutes" && isDate) {
            code_ += IsLong(a) ? "mm" : "m";
        } else if (name == "seconds" && isDate) {
            code_ += IsLong(a) ? "ss" : "s";
        } else if (name == "am-pm" && isDate) {
            code_ += "AM/PM";
        } else if (name == "map") {
            const char* condition = attribute(a, "condition");
            const char* applied = attribute(a, "apply-style-name");
            // Only a map for non-negative values is recorded; other conditions are ignored.
            if (condition && applied && std::string_view(condition) == "value()>=0")
                positive_ = applied;
        } else if (name != "text-properties") {
            // Text properties are ignored; any other part makes the style General.
            usable_ = false;  // fractions, scientific, eras, quarters, weeks
        }
        return;
    }
    const Kind kind = name == "number-style"       ? Kind::Number
                      : name == "percentage-style" ? Kind::Percentage
                      : name == "currency-style"   ? Kind::Currency
                      : name == "date-style"       ? Kind::Date
                      : name == "time-style"       ? Kind::Time
                                                   : Kind::None;
    if (kind != Kind::None) {
        const char* styleName = attribute(a, "name");
        kind_ = kind;
        depth_ = 0;
        name_ = styleName ? styleName : "";
        code_.clear();
        positive_.clear();
        // A style without a name is not usable, and finishData stores only named ones.
        usable_ = styleName != nullptr;
        inText_ = false;
        return;
    }
    if (name == "style") {
        const char* family = attribute(a, "family");
        const char* styleName = attribute(a, "name");
        // Only table-cell styles with names are kept. Past kMaxStyles new ones are dropped, and a
        // repeated name overwrites.
        if (!family || std::string_view(family) != "table-cell" || !styleName) return;
        if (cells_.size() >= kMaxStyles) return;
        const char* data = attribute(a, "data-style-name");
        const char* parent = attribute(a, "parent-style-name");
        cells_[styleName] = CellStyle{data ? data : "", parent ? parent : ""};
    }
}

void OdsNumberStyles::text(std::string_view t) {
    // A chunk that would push the text past kMaxCodeBytes is dropped whole.
    if (inText_ && text_.size() + t.size() <= kMaxCodeBytes) text_.append(t);
}

void OdsNumberStyles::literal(std::string_view t) {
    if (t.empty()) return;
    // Separators stand bare; a percent sign scales only in a percentage style.
    const std::string_view bare = kind_ == Kind::Percentage ? " -/:.,()%" : " -/:.,()";
    // Text made only of separators stands bare. Anything else is quoted, with its own quotes
    // removed, so " kg" becomes "\" kg\"" and '%' outside a percentage style is quoted and does
    // not scale.
    if (t.find_first_not_of(bare) == std::string_view::npos) {
        code_ += t;
        return;
    }
    code_ += '"';
    for (char c : t)
        if (c != '"') code_ += c;
    code_ += '"';
}

void OdsNumberStyles::end(std::string_view name) {
    if (kind_ == Kind::None) return;
    // A child's end lowers depth_. The end met at depth 0 is the data style's own, which completes
    // it.
    if (depth_-- > 0) {
        if (depth_ == 0 && inText_ && (name == "text" || name == "currency-symbol")) {
            inText_ = false;
            literal(text_);
        }
        return;
    }
    finishData();
}

void OdsNumberStyles::finishData() {
    // A style no code expresses, or a code too long, stands as General.
    if (!name_.empty() && data_.size() < kMaxStyles) {
        // An over-long code is stored as General, but the positive map is still kept for a usable
        // style.
        const bool plain = usable_ && code_.size() <= kMaxCodeBytes;
        data_[name_] =
            DataStyle{plain ? code_ : std::string(), usable_ ? positive_ : std::string()};
    }
    kind_ = Kind::None;
}

std::string_view OdsNumberStyles::format(const std::string& cellStyle) {
    if (cellStyle.empty()) return {};
    if (const auto it = resolved_.find(cellStyle); it != resolved_.end()) return it->second;
    // Answers already given stay valid, so a file naming styles without end gets General.
    if (resolved_.size() >= kMaxStyles) return {};
    std::string code;
    std::string at = cellStyle;
    // At most kMaxParents + 1 cell styles are visited, which bounds a cycle among parents. An
    // unknown name or an exhausted chain gives General.
    for (int i = 0; i <= kMaxParents; ++i) {
        const auto cell = cells_.find(at);
        if (cell == cells_.end()) break;
        if (!cell->second.data.empty()) {
            auto data = data_.find(cell->second.data);
            // When the data style maps non-negative values to another data style, that style's
            // code is used.
            if (data != data_.end() && !data->second.positive.empty()) {
                const auto positive = data_.find(data->second.positive);
                if (positive != data_.end()) data = positive;
            }
            if (data != data_.end()) code = data->second.code;
            break;
        }
        at = cell->second.parent;
    }
    // References to unordered_map elements survive rehashing, so the returned view stays valid
    // while this object lives.
    return resolved_.emplace(cellStyle, std::move(code)).first->second;
}

}  // namespace lanchou::cli
