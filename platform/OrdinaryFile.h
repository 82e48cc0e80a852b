#pragma once

#include <string>

namespace lanchou::platform {

// True when an ordinary file exists at the path: folders, hidden files and
// system files do not count. One implementation file per OS.
bool isOrdinaryFile(const std::string& path);

}  // namespace lanchou::platform
