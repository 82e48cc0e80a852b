#pragma once

namespace lanchou::shell {

// The six windows of the program; each exists at most once.
enum class WindowId {
    huanying,         // splash
    zhujiemian,       // payroll window
    gengxinggonggao,  // update notice
    fujia,            // extras
    hueilv,           // currency converter
    frmAbout,         // about box
};

inline constexpr int kWindowCount = 6;

}  // namespace lanchou::shell
