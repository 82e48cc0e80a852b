// The HTML table reader on any bytes, with a header test that takes the table
// whose row holds "基本薪资": it ends or refuses the page, and what it gives
// keeps the readers' promises (RecordChecks.h). The first byte picks an
// encoding named by the user (none, GBK or UTF-8).
#include <cstdint>
#include <string_view>
#include <vector>

#include "RecordChecks.h"
#include "cli/input/HtmlTableReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const char* encodings[] = {"", "gbk", "utf-8"};
    const char* encoding = encodings[data[0] % 3];
    const std::string path =
        fuzz::WriteScratch("page.html", reinterpret_cast<const char*>(data + 1), size - 1);
    auto header = [](const std::vector<std::string_view>& cells) {
        for (const std::string_view c : cells)
            if (c == "基本薪资") return true;
        return false;
    };
    try {
        lanchou::cli::HtmlTableReader reader(path, encoding, header);
        fuzz::CheckRecords(reader);
    } catch (const lanchou::cli::BatchError&) {
    }
    return 0;
}
