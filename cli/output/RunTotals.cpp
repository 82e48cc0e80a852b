/*
 * Gathers the figures a workbook's totals row and summary need, as the rows pass: sums for each
 * amount column, the same sums for each department, and a histogram of net pay. netPayBands later
 * groups that histogram into round bands. add reads each row once, and the bins become ten times
 * coarser whenever there are more than kMaxBins of them, so memory stays bounded.
 */
#include "cli/output/RunTotals.h"

#include <cmath>

namespace lanchou::cli {
namespace {

constexpr std::size_t kMaxBins = 2000;

}  // namespace

RunTotals::RunTotals(const TableDescription& table)
    : table_(table), columns_(table.columns.size()) {}

void RunTotals::add(std::span<const OutputCell> cells, RowKind kind) {
    ++rows_;
    if (kind == RowKind::Employee) ++employees_;
    Department* department = nullptr;
    // Departments count only on employee rows, and a missing cell counts as an empty name. When a
    // 201st distinct name appears, every department is dropped and tooMany_ stays set, so no later
    // row counts either.
    if (table_.department >= 0 && !tooMany_ && kind == RowKind::Employee) {
        const std::size_t d = std::size_t(table_.department);
        const std::string name(d < cells.size() ? cells[d].text : std::string_view());
        auto [it, added] = departmentIndex_.try_emplace(name, departments_.size());
        if (added) {
            if (departments_.size() == kMaxDepartments) {
                tooMany_ = true;
                departments_.clear();
                departmentIndex_.clear();
            } else {
                departments_.push_back({name, 0, std::vector<AmountStats>(columns_.size())});
            }
        }
        if (!tooMany_) {
            department = &departments_[it->second];
            ++department->employees;
        }
    }
    const std::size_t n = std::min(cells.size(), columns_.size());
    for (std::size_t c = 0; c < n; ++c) {
        if (!table_.columns[c].amount) continue;
        const auto v = CellValue::of(cells[c]);
        // A cell that CellValue::of gives no value for, or marks as a date, adds to no total.
        if (!v || v->date) continue;
        columns_[c].add(*v);
        if (department) department->columns[c].add(*v);
        if (int(c) == table_.netPay && kind == RowKind::Employee) addToHistogram(v->number);
    }
}

void RunTotals::addToHistogram(double netPay) {
    if (!(std::fabs(netPay) < 1e15)) return;  // no pay; keeps the bins in range
    // Bins floor toward minus infinity: with a width of 100, 8650.5 lands in bin 86 and -20 in bin
    // -1.
    ++bins_[(long long)std::floor(netPay / binWidth_)];
    if (bins_.size() <= kMaxBins) return;
    std::map<long long, long> coarser;
    // Merging ten bins into one keeps the flooring: bin 86 goes to 8, and bin -1 stays -1.
    for (const auto& [bin, n] : bins_) coarser[(long long)std::floor(double(bin) / 10)] += n;
    bins_.swap(coarser);
    binWidth_ *= 10;
}

std::vector<RunTotals::Band> RunTotals::netPayBands() const {
    if (bins_.empty()) return {};
    const long long first = bins_.begin()->first;
    const long long last = bins_.rbegin()->first;
    // A round width, a whole number of bins: 1, 2, 5, 10, 20, 50 ... of them.
    long long perBand = 1;
    // Tries 1, 2, 5, 10, 20, 50 ... bins per band until the range fits kMaxBands. For bins -3 to
    // 25, 1 gives 29 bands, 2 gives 15 and 5 gives 7, so each band spans 500 yuan and the first
    // starts at -500.
    for (int step = 0;; ++step) {
        perBand = (step % 3 == 0 ? 1 : step % 3 == 1 ? 2 : 5);
        for (int k = 0; k < step / 3; ++k) perBand *= 10;
        const auto floorDiv = [perBand](long long a) {
            return a >= 0 ? a / perBand : -((-a + perBand - 1) / perBand);
        };
        if (floorDiv(last) - floorDiv(first) + 1 <= kMaxBands) break;
    }
    const auto floorDiv = [perBand](long long a) {
        return a >= 0 ? a / perBand : -((-a + perBand - 1) / perBand);
    };
    const long long firstBand = floorDiv(first);
    std::vector<Band> bands(std::size_t(floorDiv(last) - firstBand + 1));
    const double width = binWidth_ * double(perBand);
    for (std::size_t i = 0; i < bands.size(); ++i) {
        bands[i].from = double(firstBand + (long long)i) * width;
        bands[i].width = width;
    }
    for (const auto& [bin, n] : bins_) bands[std::size_t(floorDiv(bin) - firstBand)].employees += n;
    return bands;
}

}  // namespace lanchou::cli
