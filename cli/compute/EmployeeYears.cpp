/*
 * Keeps one entry per employee key in a deque and finds it through an open-addressed table of
 * slots, each holding the key's hash and the entry's position plus one. find() and add() start
 * from the same home slot (hash masked by table size) and step one slot at a time; grow() doubles
 * the table whenever add() would take it past half full.
 */
#include "cli/compute/EmployeeYears.h"

namespace lanchou::cli {

// Linear search: a name given again gets its first index back, so files are numbered in the order
// they were first seen.
std::uint32_t EmployeeYears::source(const std::string& name) {
    for (std::size_t i = 0; i < sources_.size(); ++i)
        if (sources_[i] == name) return static_cast<std::uint32_t>(i);
    sources_.push_back(name);
    return static_cast<std::uint32_t>(sources_.size() - 1);
}

std::uint32_t EmployeeYears::Hash(std::string_view key) {
    // FNV-1a: keys are short (工号, 姓名), and spread well enough.
    std::uint32_t h = 2166136261u;
    for (unsigned char c : key) h = (h ^ c) * 16777619u;
    return h;
}

EmployeeYears::Entry* EmployeeYears::find(std::string_view employee) {
    const std::uint32_t h = Hash(employee);
    const std::size_t mask = slots_.size() - 1;
    // The probe always ends, because add keeps the table at most half full and so an empty slot is
    // always reached.
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        if (s.index == 0) return nullptr;
        if (s.hash == h && entries_[s.index - 1].key == employee) return &entries_[s.index - 1];
    }
}

EmployeeYears::Entry& EmployeeYears::add(std::string_view employee) {
    // At most half full, so that probes stay short.
    if (2 * (entries_.size() + 1) > slots_.size()) grow();
    entries_.emplace_back();
    entries_.back().key = employee;
    const std::uint32_t h = Hash(employee);
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = h & mask;
    while (slots_[i].index != 0) i = (i + 1) & mask;
    slots_[i] = {h, static_cast<std::uint32_t>(entries_.size())};
    return entries_.back();
}

void EmployeeYears::grow() {
    // Doubling keeps the size a power of two, which the masks need; slots move by their stored
    // hash, so no key is hashed again.
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
        if (s.index == 0) continue;
        std::size_t i = s.hash & mask;
        while (slots_[i].index != 0) i = (i + 1) & mask;
        slots_[i] = s;
    }
}

}  // namespace lanchou::cli
