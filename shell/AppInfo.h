#pragma once

#include "Version.h"

// Application values shared by every window, and the maker's details.
// Kept in one place so the status bar, the converter and the about box agree.
namespace lanchou::shell {

inline constexpr const char* kAppTitle = "岚筹V" LANCHOU_VERSION_MAJOR_MINOR;
inline constexpr const char* kProductName = kAppTitle;
inline constexpr int kVersionMajor = version::kMajor;
inline constexpr int kVersionMinor = version::kMinor;
inline constexpr int kVersionRevision = version::kRevision;

// The program's own files, below the program's folder. The pictures keep
// the names they have always had.
inline constexpr const char* kSplashPictureFile = "image/image.dll";
inline constexpr const char* kBannerPictureFile = "image/label.dll";
inline constexpr const char* kReleaseNotesFile = "更新说明.txt";

// The maker's home page and chat group. The host lives under the reserved
// ".example" name until the project has a domain of its own.
inline constexpr const char* kHomePageHost = "www.yaochuan.example";
inline constexpr const char* kHomePageUrl = "https://www.yaochuan.example/";
inline constexpr const char* kChatGroupNumber = "86102223";

// The update-notice page, stored as host and path without a scheme.
inline constexpr const char* kUpdateNoticeAddress = "www.yaochuan.example/lanchou/gonggao.html";

}  // namespace lanchou::shell
