// The XML Spreadsheet 2003 reader on any bytes: it ends or refuses the file,
// and what it gives keeps the readers' promises (RecordChecks.h). The first
// byte picks the sheet.
#include <cstdint>

#include "RecordChecks.h"
#include "cli/input/SpreadsheetMlReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t sheet = data[0] % 3;
    const std::string path =
        fuzz::WriteScratch("book.xml", reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        lanchou::cli::SpreadsheetMlReader reader(path, sheet);
        FUZZ_CHECK(sheet < reader.sheetCount(), "sheet %zu of %zu", sheet, reader.sheetCount());
        fuzz::CheckRecords(reader);
    } catch (const lanchou::cli::BatchError&) {
    }
    return 0;
}
