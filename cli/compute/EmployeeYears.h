#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "taxlaw/YearState.h"

namespace lanchou::cli {

// Every employee's cumulative figures so far, by 工号 (or 姓名), with the
// line they were last carried on from: one entry per employee, however many
// months go by.
class EmployeeYears {
public:
    struct Entry {
        taxlaw::YearState state;
        std::uint32_t source = 0;  // index of the file's name
        long line = 0;
        std::string key;
    };

    // The number of a file's name, for Entry::source.
    std::uint32_t source(const std::string& name);
    const std::string& sourceName(std::uint32_t source) const { return sources_[source]; }

    Entry* find(std::string_view employee);
    // A new entry; the employee must not have one yet.
    Entry& add(std::string_view employee);
    std::size_t size() const { return entries_.size(); }

private:
    // Open addressing over indexes into entries_, with each key's hash beside
    // it: a look-up touches the slot and the entry it needs anyway, where a
    // node-based map walks pointers through the heap for every row.
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t index = 0;  // entry + 1; 0 for an empty slot
    };
    static std::uint32_t Hash(std::string_view key);
    void grow();

    std::vector<Slot> slots_ = std::vector<Slot>(1024);
    std::deque<Entry> entries_;  // stays put as it grows: callers keep pointers
    std::vector<std::string> sources_;
};

}  // namespace lanchou::cli
