#pragma once

#include <array>
#include <string_view>

namespace lanchou::converter {

// One currency of the converter: the caption of its option button, how many
// units of it one yuan buys, and the exact line shown beside "汇  率：".
struct Currency {
    std::string_view caption;
    double rate;
    std::string_view rateLine;
};

inline constexpr int kCurrencyCount = 8;
// Option buttons 8 and 9 pick the direction.
inline constexpr int kFromRmbOption = 8;
inline constexpr int kFromForeignOption = 9;
inline constexpr int kOptionCount = 10;

// Bank of China rates of 1 December 2009. The yen line keeps its three
// decimals and the Hong Kong line says 港币; both are shown as written.
inline constexpr std::array<Currency, kCurrencyCount> kCurrencies{{
    {"美元", 0.14648, "1RMB = 0.14648 美元"},
    {"欧元", 0.097041, "1RMB = 0.097041 欧元"},
    {"日圆", 12.72, "1RMB = 12.720 日圆"},
    {"英镑", 0.088261, "1RMB = 0.088261 英镑"},
    {"港元", 1.13513, "1RMB = 1.13513 港币"},
    {"澳元", 0.15894, "1RMB = 0.15894 澳元"},
    {"新元", 0.202812, "1RMB = 0.202812 新元"},
    {"瑞士法郎", 1.02065, "1RMB = 1.02065 瑞士法郎"},
}};

inline constexpr std::string_view kRateSource = "对照中国银行 2009年12月1日 汇率编写";

}  // namespace lanchou::converter
