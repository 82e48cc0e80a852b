#pragma once

#include <algorithm>
#include <limits>

#include "cli/output/CellValue.h"

namespace lanchou::cli {

// Count, sum, least and greatest of the numbers in one column. The sum is
// exact (in billionths) as long as every number gave its digits, so a total
// of pay figures is the sum in fen that a spreadsheet shows.
class AmountStats {
public:
    void add(const CellValue& v) {
        ++count_;
        if (v.units && exact_) {
            units_ += *v.units;
        } else {
            exact_ = false;
        }
        approximate_ += v.number;
        least_ = std::min(least_, v.number);
        greatest_ = std::max(greatest_, v.number);
    }

    long count() const { return count_; }
    bool exact() const { return exact_; }
    __int128 units() const { return units_; }
    double sum() const;
    double average() const { return count_ == 0 ? 0 : sum() / double(count_); }
    double least() const { return count_ == 0 ? 0 : least_; }
    double greatest() const { return count_ == 0 ? 0 : greatest_; }

private:
    long count_ = 0;
    bool exact_ = true;
    __int128 units_ = 0;
    double approximate_ = 0;
    double least_ = std::numeric_limits<double>::infinity();
    double greatest_ = -std::numeric_limits<double>::infinity();
};

}  // namespace lanchou::cli
