#pragma once

#include <string>
#include <variant>

namespace lanchou::converter {

// One side's remembered amount: nothing yet, the text copied from its box,
// or a computed number.
class StoredAmount {
public:
    StoredAmount() = default;
    static StoredAmount fromText(std::string text);
    static StoredAmount fromNumber(double value);

    bool isEmpty() const { return std::holds_alternative<std::monostate>(value_); }
    bool isText() const { return std::holds_alternative<std::string>(value_); }
    bool isNumber() const { return std::holds_alternative<double>(value_); }

    // The text put into an amount box: empty for nothing, a text unchanged,
    // a number in general number form.
    std::string boxText() const;

    bool operator==(const StoredAmount&) const = default;

private:
    std::variant<std::monostate, std::string, double> value_;
};

}  // namespace lanchou::converter
