#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace lanchou::xls {

// Finds the shared-string number of a text. Open addressing over the
// caller's own stored views: a workbook with a new text in every row (an
// employee number) looks up and adds a million of them without a node
// allocation each.
class SharedStringIndex {
public:
    static constexpr std::uint32_t kNotFound = 0xFFFFFFFF;

    std::uint32_t find(std::string_view text, std::uint64_t hash) const {
        if (slots_.empty()) return kNotFound;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const std::uint32_t slot = slots_[i];
            if (slot == 0) return kNotFound;
            if (hashes_[slot - 1] == hash && keys_[slot - 1] == text) return slot - 1;
        }
    }

    // `text` must stay where it is for the index's life; returns its number.
    std::uint32_t add(std::string_view text, std::uint64_t hash) {
        if (2 * (keys_.size() + 1) > slots_.size()) grow();
        const auto number = std::uint32_t(keys_.size());
        keys_.push_back(text);
        hashes_.push_back(hash);
        place(number);
        return number;
    }

    static std::uint64_t hashOf(std::string_view text) {
        std::uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a
        for (char c : text) h = (h ^ std::uint8_t(c)) * 0x100000001b3ull;
        return h ^ (h >> 29);
    }

private:
    void place(std::uint32_t number) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = hashes_[number] & mask;
        while (slots_[i] != 0) i = (i + 1) & mask;
        slots_[i] = number + 1;
    }

    void grow() {
        slots_.assign(slots_.empty() ? 64 : 2 * slots_.size(), 0);
        for (std::uint32_t n = 0; n < keys_.size(); ++n) place(n);
    }

    std::vector<std::uint32_t> slots_;  // number + 1, 0 when free
    std::vector<std::string_view> keys_;
    std::vector<std::uint64_t> hashes_;
};

}  // namespace lanchou::xls
