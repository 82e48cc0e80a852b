#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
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
    };

    // The number of a file's name, for Entry::source.
    std::uint32_t source(const std::string& name);
    const std::string& sourceName(std::uint32_t source) const { return sources_[source]; }

    Entry* find(std::string_view employee) {
        const auto it = entries_.find(employee);
        return it == entries_.end() ? nullptr : &it->second;
    }
    Entry& add(std::string_view employee) { return entries_[std::string(employee)]; }
    std::size_t size() const { return entries_.size(); }
    void reserve(std::size_t employees) { entries_.reserve(employees); }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::unordered_map<std::string, Entry, Hash, std::equal_to<>> entries_;
    std::vector<std::string> sources_;
};

}  // namespace lanchou::cli
