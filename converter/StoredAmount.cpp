/*
 * Builds a StoredAmount from a moved-in text or a number, and turns whichever it holds into box
 * text: a text unchanged, a number through FormatGeneral, nothing as empty text.
 */
#include "converter/StoredAmount.h"

#include "converter/NumberText.h"

namespace lanchou::converter {

StoredAmount StoredAmount::fromText(std::string text) {
    StoredAmount a;
    a.value_ = std::move(text);
    return a;
}

StoredAmount StoredAmount::fromNumber(double value) {
    StoredAmount a;
    a.value_ = value;
    return a;
}

std::string StoredAmount::boxText() const {
    if (const auto* text = std::get_if<std::string>(&value_)) return *text;
    if (const auto* number = std::get_if<double>(&value_)) return FormatGeneral(*number);
    return {};
}

}  // namespace lanchou::converter
