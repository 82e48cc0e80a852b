#include <filesystem>
#include <system_error>

#include "platform/SystemOrdinaryFiles.h"

namespace lanchou::platform {

// Hidden means a name that starts with a dot; there are no system files.
bool SystemOrdinaryFiles::exists(const std::string& path) const {
    if (path.empty()) return false;
    const std::filesystem::path p(path);
    const std::string name = p.filename().string();
    if (name.empty() || name.front() == '.') return false;
    std::error_code error;
    return std::filesystem::is_regular_file(p, error);
}

}  // namespace lanchou::platform
