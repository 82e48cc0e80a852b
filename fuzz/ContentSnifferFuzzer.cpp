// The content sniffer on any bytes: it names a kind or refuses the file with
// a BatchError; the bytes in memory and in a file are known alike; a page or
// an XML workbook stays one after a byte-order mark and blanks.
#include <cstdint>
#include <optional>
#include <string>

#include "RecordChecks.h"
#include "cli/input/ContentSniffer.h"

namespace {

using lanchou::cli::ContentSniffer;
using lanchou::cli::InputKind;

std::optional<InputKind> Sniff(const std::string& bytes, bool fromFile) {
    try {
        if (fromFile) {
            return ContentSniffer::sniffFile(
                fuzz::WriteScratch("sniffed", bytes.data(), bytes.size()));
        }
        return ContentSniffer::sniffBytes(bytes, "sniffed");
    } catch (const lanchou::cli::BatchError&) {
        return std::nullopt;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<InputKind> kind = Sniff(bytes, false);
    FUZZ_CHECK(kind == Sniff(bytes, true), "memory and file disagree");
    if (kind == InputKind::Html || kind == InputKind::SpreadsheetMl) {
        const bool marked = bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") ||
                            bytes.starts_with("\xFE\xFF");
        if (!marked && bytes.size() < 60 * 1024) {
            FUZZ_CHECK(Sniff("\xEF\xBB\xBF \r\n" + bytes, false) == kind,
                       "a mark and blanks change the kind");
        }
    }
    return 0;
}
