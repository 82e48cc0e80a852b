#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace lanchou::cli {

// A workbook's shared texts, packed into blocks of 256 KiB so that memory holds the
// texts and little else (no allocation per text, no copies as it grows), up
// to a budget: a file whose texts would take more is refused rather than
// read, whatever its archive claims.
class SharedTextPool {
public:
    static constexpr std::size_t kDefaultBudget = std::size_t(256) << 20;

    explicit SharedTextPool(std::size_t budget = kDefaultBudget) : budget_(budget) {}

    // False, and nothing kept, when the text would take the pool past its
    // budget, counting whole blocks of texts and of the index.
    bool add(std::string_view text);
    std::size_t size() const { return count_; }
    std::string_view operator[](std::size_t i) const { return index_[i / kEntries][i % kEntries]; }

private:
    static constexpr std::size_t kBlock = std::size_t(256) << 10;
    static constexpr std::size_t kEntries = 4096;
    static constexpr std::size_t kIndexBlock = kEntries * sizeof(std::string_view);

    std::size_t budget_;
    std::size_t used_ = 0;  // bytes of all blocks
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t last_ = 0;  // the last text block's size
    std::size_t free_ = 0;  // bytes left in it
    std::vector<std::unique_ptr<std::string_view[]>> index_;
    std::size_t count_ = 0;
};

}  // namespace lanchou::cli
