#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <new>
#include <string_view>

#include "platform/HugePages.h"

namespace lanchou::cli {

// Finds the shared-string number of a text. Open addressing over the
// caller's own stored views: a workbook with a new text in every row (an
// employee number) looks up and adds a million of them without a node
// allocation each. Each slot holds 32 bits of the hash next to the number,
// so a probe touches one cache line and the text itself only on a likely
// match; the table grows without reading any text. Fresh memory is costly
// to touch (a page fault per 4 KB), so the texts' views sit in a deque that
// never copies them, and a table of 2 MB or more lies on huge pages.
class SharedStringIndex {
public:
    static constexpr std::uint32_t kNotFound = 0xFFFFFFFF;

    std::uint32_t find(std::string_view text, std::uint64_t hash) const {
        if (size_ == 0) return kNotFound;
        const std::uint32_t tag = std::uint32_t(hash);
        const std::size_t mask = size_ - 1;
        for (std::size_t i = tag & mask;; i = (i + 1) & mask) {
            const Slot slot = slots_[i];
            if (slot.number == 0) return kNotFound;
            if (slot.tag == tag && keys_[slot.number - 1] == text) return slot.number - 1;
        }
    }

    // `text` must stay where it is for the index's life; returns its number.
    std::uint32_t add(std::string_view text, std::uint64_t hash) {
        if (2 * (keys_.size() + 1) > size_) grow();
        const auto number = std::uint32_t(keys_.size());
        keys_.push_back(text);
        place({std::uint32_t(hash), number + 1});
        return number;
    }

    std::size_t count() const { return keys_.size(); }
    std::string_view key(std::uint32_t number) const { return keys_[number]; }

    static std::uint64_t hashOf(std::string_view text) {
        std::uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a
        for (char c : text) h = (h ^ std::uint8_t(c)) * 0x100000001b3ull;
        return h ^ (h >> 29);
    }

private:
    struct Slot {
        std::uint32_t tag;
        std::uint32_t number;  // number + 1, 0 when free
    };

    struct FreeSlots {
        void operator()(Slot* p) const { std::free(p); }
    };
    using Table = std::unique_ptr<Slot[], FreeSlots>;

    static Table allocate(std::size_t n) {
        constexpr std::size_t kHugePage = 2 * 1024 * 1024;
        const std::size_t bytes = n * sizeof(Slot);
        void* p = nullptr;
        if (bytes >= kHugePage) {
            p = std::aligned_alloc(kHugePage, bytes);  // n is a power of two
            if (p) platform::adviseHugePages(p, bytes);
        } else {
            p = std::malloc(bytes);
        }
        if (!p) throw std::bad_alloc();
        std::memset(p, 0, bytes);
        return Table(static_cast<Slot*>(p));
    }

    void place(Slot slot) {
        const std::size_t mask = size_ - 1;
        std::size_t i = slot.tag & mask;
        while (slots_[i].number != 0) i = (i + 1) & mask;
        slots_[i] = slot;
    }

    void grow() {
        Table old = std::move(slots_);
        const std::size_t oldSize = size_;
        size_ = oldSize == 0 ? 64 : 2 * oldSize;
        // A table past 256 KB belongs to a large workbook: skip to huge pages.
        constexpr std::size_t kHugeSlots = 2 * 1024 * 1024 / sizeof(Slot);
        if (size_ * sizeof(Slot) >= 256 * 1024 && size_ < kHugeSlots) size_ = kHugeSlots;
        slots_ = allocate(size_);
        for (std::size_t i = 0; i < oldSize; ++i)
            if (old[i].number != 0) place(old[i]);
    }

    Table slots_;
    std::size_t size_ = 0;
    std::deque<std::string_view> keys_;
};

}  // namespace lanchou::cli
