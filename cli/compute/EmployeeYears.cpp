#include "cli/compute/EmployeeYears.h"

namespace lanchou::cli {

std::uint32_t EmployeeYears::source(const std::string& name) {
    for (std::size_t i = 0; i < sources_.size(); ++i)
        if (sources_[i] == name) return static_cast<std::uint32_t>(i);
    sources_.push_back(name);
    return static_cast<std::uint32_t>(sources_.size() - 1);
}

}  // namespace lanchou::cli
