#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lanchou::cli {

// The kinds of table the batch tool reads.
enum class InputKind { Csv, Xlsx, Xls, Ods, SpreadsheetMl, Html };

// Knows a file by its content, never by its name: web systems write HTML and
// SpreadsheetML under an .xls name, and clerks rename files freely. A file
// that is no table at all (a PDF, a Word document, a ZIP without a workbook,
// an Excel 95 workbook) is refused with a BatchError that says what it looks
// like.
class ContentSniffer {
public:
    // Looks into a regular file.
    static InputKind sniffFile(const std::string& path);
    // The same over bytes in memory; `name` is for messages.
    static InputKind sniffBytes(std::string_view bytes, const std::string& name);

    // Reads `size` bytes at `offset`; fewer at the end.
    class Bytes {
    public:
        virtual ~Bytes() = default;
        virtual std::string read(std::uint64_t offset, std::size_t size) = 0;
        virtual std::uint64_t size() const = 0;
    };

private:
    static InputKind sniff(Bytes& bytes, const std::string& name, const std::string& path);
};

}  // namespace lanchou::cli
