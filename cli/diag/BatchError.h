#pragma once

#include <stdexcept>
#include <string>

namespace lanchou::cli {

// Input or output that the batch run cannot use at all; what() names the file
// (and line, where there is one) and the reason.
class BatchError : public std::runtime_error {
public:
    explicit BatchError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace lanchou::cli
