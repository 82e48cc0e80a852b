#pragma once

namespace lanchou::shell {

// The six windows of the program; each exists at most once.
enum class WindowId {
    startup::huanying,         // splash
    payroll::zhujiemian,       // payroll window
    startup::gengxinggonggao,  // update notice
    startup::fujia,            // extras
    converter::hueilv,         // currency converter
    startup::frmAbout,         // about box
};

inline constexpr int kWindowCount = 6;

}  // namespace lanchou::shell
