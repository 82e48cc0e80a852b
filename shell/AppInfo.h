#pragma once

// Application values shared by every window, and the maker's details.
// Kept in one place so the status bar, the converter and the about box agree.
namespace lanchou::shell {

inline constexpr const char* kAppTitle = "岚筹V2.23";
inline constexpr const char* kProductName = "岚筹V2.23";
inline constexpr int kVersionMajor = 2;
inline constexpr int kVersionMinor = 23;
inline constexpr int kVersionRevision = 0;

// The maker's home page and chat group. The host lives under the reserved
// ".example" name until the project has a domain of its own.
inline constexpr const char* kHomePageHost = "www.yaochuan.example";
inline constexpr const char* kHomePageUrl = "https://www.yaochuan.example/";
inline constexpr const char* kChatGroupNumber = "86102223";

// The update-notice page, stored as host and path without a scheme.
inline constexpr const char* kUpdateNoticeAddress = "www.yaochuan.example/lanchou/gonggao.html";

}  // namespace lanchou::shell
