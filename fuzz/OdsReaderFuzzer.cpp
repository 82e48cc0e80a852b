// The .ods reader on any content.xml, packed as LibreOffice packs it: it ends
// or refuses the file, and what it gives keeps the readers' promises
// (RecordChecks.h). The first byte picks the sheet.
#include <zip.h>

#include <cstdint>
#include <string>

#include "RecordChecks.h"
#include "cli/input/OdsReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t sheet = data[0] % 3;
    const std::string path = fuzz::WriteScratch("book.ods", "", 0);
    int error = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_TRUNCATE | ZIP_CREATE, &error);
    static const char kType[] = "application/vnd.oasis.opendocument.spreadsheet";
    zip_file_add(z, "mimetype", zip_source_buffer(z, kType, sizeof kType - 1, 0), 0);
    const zip_int64_t content =
        zip_file_add(z, "content.xml", zip_source_buffer(z, data + 1, size - 1, 0), 0);
    // Stored, not deflated: the inflating is libzip's, the time is the reader's.
    zip_set_file_compression(z, static_cast<zip_uint64_t>(content), ZIP_CM_STORE, 0);
    FUZZ_CHECK(zip_close(z) == 0, "cannot write %s", path.c_str());
    try {
        lanchou::cli::OdsReader reader(path, sheet);
        FUZZ_CHECK(sheet < reader.sheetCount(), "sheet %zu of %zu", sheet, reader.sheetCount());
        fuzz::CheckRecords(reader);
    } catch (const lanchou::cli::BatchError&) {
    }
    return 0;
}
