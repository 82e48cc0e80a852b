// The CSV reader against a plain reference reader, with reads of random short
// lengths. The first input byte picks the seed of the read lengths and whether
// the text goes through the GBK decoder first (then the reference decodes the
// whole text at once with iconv).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzText.h"
#include "ReferenceCsv.h"
#include "ShortReadSource.h"
#include "cli/diag/BatchError.h"
#include "cli/input/CsvReader.h"
#include "cli/text/RecodingSource.h"

namespace {

using namespace lanchou;

// Makes bytes readable in failure messages: printable ASCII other than the backslash stays as it
// is, and every other byte becomes \xHH. A newline prints as \x0A and a backslash as \x5C, so a
// backslash in the output always starts an escape; hex holds the four characters plus the
// terminator.
std::string Show(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += char(c);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An empty input has no control byte, so there is nothing to test.
    if (size == 0) return 0;
    // Bit 0 of the control byte picks GBK, and the whole byte also seeds the short read lengths of
    // ShortReadSource.
    const std::uint8_t control = data[0];
    const bool gbk = control & 1;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    std::string utf8 = text;
    // When iconv refuses the text, utf8 keeps only what came before the bad sequence, so its line
    // ends give the bad byte's line: with "a\nb" followed by a bad byte there is one line end, and
    // the message must name in.csv:2.
    if (gbk && !fuzz::Recode("UTF-8", "gbk", text, utf8)) {
        // Reading must stop at the bad byte, naming its line.
        const std::string want = "in.csv:" + std::to_string(reference::CountLineEnds(utf8) + 1) +
                                 ": the text is not valid gbk";
        fuzz::ShortReadSource raw(text, control);
        // The same raw bytes go through the production decoder, so the reader has to fail on its
        // own.
        cli::RecodingSource decoded(raw, "gbk", "in.csv");
        try {
            cli::CsvReader reader(decoded, "in.csv");
            cli::CsvRecord record;
            // Records are dropped here; only the error the decoder raises matters.
            while (reader.next(record)) {
            }
        } catch (const cli::BatchError& e) {
            FUZZ_CHECK(e.what() == want, "%s: got \"%s\", want \"%s\"", Show(text).c_str(),
                       e.what(), want.c_str());
            return 0;
        }
        // Getting here means the decoder accepted a text that iconv refused.
        FUZZ_CHECK(false, "%s: read without error, want \"%s\"", Show(text).c_str(), want.c_str());
    }

    // The reference reads the text already decoded in one go; its unclosedQuoteLine is nonzero
    // only for a quote that never closes.
    const reference::ReferenceCsv want = reference::ReferenceCsvRead(utf8);
    fuzz::ShortReadSource raw(text, control);
    // The decoder wraps raw and has to live while the reader reads through source, so it is held
    // here until the function returns.
    std::unique_ptr<cli::RecodingSource> decoded;
    cli::ByteSource* source = &raw;
    if (gbk) {
        decoded = std::make_unique<cli::RecodingSource>(raw, "gbk", "in.csv");
        source = decoded.get();
    }
    std::vector<std::vector<std::string>> rows;
    std::vector<long> lines;
    try {
        cli::CsvReader reader(*source, "in.csv");
        cli::CsvRecord record;
        while (reader.next(record)) {
            // The same record is passed to every call of next, so its cells are copied out before
            // the next call.
            rows.emplace_back(record.cells.begin(), record.cells.end());
            lines.push_back(record.line);
        }
        // The byte-order mark is compared only after a full read.
        FUZZ_CHECK(reader.hadByteOrderMark() == want.byteOrderMark, "%s: mark", Show(utf8).c_str());
    } catch (const cli::BatchError& e) {
        // Outside GBK failures, the only refusal expected is an open quote, reported at the line
        // where it opened.
        const std::string expected =
            "in.csv:" + std::to_string(want.unclosedQuoteLine) + ": a quoted field is never closed";
        FUZZ_CHECK(want.unclosedQuoteLine != 0 && e.what() == expected, "%s: got \"%s\"",
                   Show(utf8).c_str(), e.what());
        return 0;
    }
    // A clean read is right only when the reference found no open quote.
    FUZZ_CHECK(want.unclosedQuoteLine == 0, "%s: no error for the quote opened on line %ld",
               Show(utf8).c_str(), want.unclosedQuoteLine);
    FUZZ_CHECK(rows == want.rows, "%s: records differ (%zu read, %zu expected)", Show(utf8).c_str(),
               rows.size(), want.rows.size());
    FUZZ_CHECK(lines == want.lines, "%s: record lines differ", Show(utf8).c_str());
    return 0;
}
