#pragma once

#include <optional>
#include <string>

#include "converter/StoredAmount.h"

namespace lanchou::converter {

// Which amount box the selected direction button unlocks.
enum class Direction { None, FromRmb, FromForeign };

// What one option click leaves in the window.
struct ClickOutcome {
    Direction direction = Direction::None;  // None: nothing else changes
    // False when the amount could not be read as a number or the result
    // overflowed: boxes, rate line and stored amounts stay as they were.
    bool applied = true;
    std::string rmbText;                  // new text of Text1
    std::string foreignText;              // new text of Text2
    std::optional<std::string> rateLine;  // new text of Label2, after a conversion
};

// The converter's two remembered amounts and its option-click rule. The
// window keeps one instance for the whole run, so the amounts outlive the
// window itself.
class ExchangeConverter {
public:
    // The instance the converter window uses; it lives as long as the program.
    static ExchangeConverter& program();

    // An option button was clicked. `option` is its index (0..7 a currency,
    // 8 and 9 the directions), `selected` the direction selected after the
    // click, and the texts are those of Text1 and Text2 at that moment.
    ClickOutcome click(int option, Direction selected, const std::string& rmbText,
                       const std::string& foreignText);

    const StoredAmount& rmbAmount() const { return rmbAmount_; }
    const StoredAmount& foreignAmount() const { return foreignAmount_; }
    void reset();  // back to the state at program start

private:
    StoredAmount rmbAmount_;
    StoredAmount foreignAmount_;
};

}  // namespace lanchou::converter
