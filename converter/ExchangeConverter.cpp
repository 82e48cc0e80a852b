/*
 * Keeps the two remembered amounts and applies one option click. A direction click stores the
 * unlocked box's text and puts the other side's remembered amount back. A currency click converts
 * the unlocked box's amount and stores the result for the other box.
 */
#include "converter/ExchangeConverter.h"

#include <cmath>

#include "converter/NumberText.h"
#include "converter/RateTable.h"

namespace lanchou::converter {

ExchangeConverter& ExchangeConverter::program() {
    // A function-local static is built on first use and kept until the program exits.
    static ExchangeConverter converter;
    return converter;
}

void ExchangeConverter::reset() {
    rmbAmount_ = {};
    foreignAmount_ = {};
}

ClickOutcome ExchangeConverter::click(int option, Direction selected, const std::string& rmbText,
                                      const std::string& foreignText) {
    ClickOutcome out;
    out.direction = selected;
    out.rmbText = rmbText;
    out.foreignText = foreignText;
    if (selected == Direction::None) return out;

    const bool isCurrency = option >= 0 && option < kCurrencyCount;
    const bool fromRmb = selected == Direction::FromRmb;
    // The unlocked box's text is remembered as typed; the other side gets
    // either the converted amount or what it remembered before.
    StoredAmount source = StoredAmount::fromText(fromRmb ? rmbText : foreignText);
    StoredAmount target = fromRmb ? foreignAmount_ : rmbAmount_;

    if (isCurrency) {
        const Currency& currency = kCurrencies[option];
        const std::optional<double> amount = ReadDecimal(fromRmb ? rmbText : foreignText);
        // Example: with a rate of 0.14, 100 converted from RMB gives 14, and 14 converted from the
        // foreign side gives 100.
        const double result =
            amount ? (fromRmb ? *amount * currency.rate : *amount / currency.rate) : 0.0;
        // Returns before any stored amount changes, so a failed click leaves the boxes and the
        // amounts as they were.
        if (!amount || !std::isfinite(result)) {
            out.applied = false;
            return out;
        }
        target = StoredAmount::fromNumber(result);
        out.rateLine = std::string(currency.rateLine);
    }

    if (fromRmb) {
        rmbAmount_ = std::move(source);
        foreignAmount_ = std::move(target);
        out.foreignText = foreignAmount_.boxText();
    } else {
        foreignAmount_ = std::move(source);
        rmbAmount_ = std::move(target);
        out.rmbText = rmbAmount_.boxText();
    }
    return out;
}

}  // namespace lanchou::converter
