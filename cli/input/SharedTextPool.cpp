/*
 * Appends texts into large character blocks and records each one as a view in fixed-size index
 * blocks. Before allocating, it checks the whole blocks it would need against the budget.
 */
#include "cli/input/SharedTextPool.h"

#include <algorithm>
#include <cstring>

namespace lanchou::cli {

bool SharedTextPool::add(std::string_view text) {
    const std::size_t textBlock = text.size() > free_ ? std::max(kBlock, text.size()) : 0;
    const std::size_t indexBlock = count_ % kEntries == 0 ? kIndexBlock : 0;
    // Each subtraction is made only after the terms before it are known not to exceed the budget,
    // so none can wrap below zero.
    if (textBlock > budget_ || indexBlock > budget_ - textBlock ||
        used_ > budget_ - textBlock - indexBlock) {
        return false;
    }
    if (indexBlock) index_.push_back(std::make_unique<std::string_view[]>(kEntries));
    if (textBlock) {
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(textBlock));
        last_ = free_ = textBlock;
    }
    used_ += textBlock + indexBlock;
    char* at = nullptr;
    if (!text.empty()) {
        // Texts fill the last block from its start, and last_ - free_ is its first unused byte. An
        // empty text needs no block and is kept as an empty view.
        at = blocks_.back().get() + (last_ - free_);
        std::memcpy(at, text.data(), text.size());
        free_ -= text.size();
    }
    index_[count_ / kEntries][count_ % kEntries] = std::string_view(at, text.size());
    ++count_;
    return true;
}

}  // namespace lanchou::cli
