#include <filesystem>
#include <system_error>

#include "platform/OrdinaryFile.h"

namespace lanchou::platform {

// Hidden means a name that starts with a dot; there are no system files.
bool isOrdinaryFile(const std::string& path) {
    if (path.empty()) return false;
    const std::filesystem::path p(path);
    const std::string name = p.filename().string();
    if (name.empty() || name.front() == '.') return false;
    std::error_code error;
    return std::filesystem::is_regular_file(p, error);
}

}  // namespace lanchou::platform
