/*
 * For each --previous path in turn, the file's first bytes decide how it is read: two byte
 * signatures choose XlsxReader or XlsReader, and anything else is decoded as CSV in the run's
 * encoding with its delimiter detected. Every reader feeds PreviousRunReader into the same
 * EmployeeYears.
 */
#include "cli/config/PreviousRuns.h"

#include <cstring>
#include <fstream>
#include <memory>

#include "cli/compute/PreviousRunReader.h"
#include "cli/input/CsvReader.h"
#include "cli/input/XlsReader.h"
#include "cli/input/XlsxReader.h"
#include "cli/io/FdSource.h"
#include "cli/text/InputDecoder.h"

namespace lanchou::cli {
namespace {

// A file shorter than the signature compares false, and the head buffer holds at most 8 bytes.
bool Starts(const std::string& path, const char* magic, std::size_t size) {
    char head[8] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(head, std::streamsize(size));
    return std::size_t(in.gcount()) == size && std::memcmp(head, magic, size) == 0;
}

}  // namespace

void PreviousRuns::read(const std::vector<std::string>& paths, const std::string& encoding,
                        EmployeeYears& years) {
    for (const std::string& path : paths) {
        // Opening first also tells a missing file from a bad one.
        FdSource file(path);
        if (Starts(path, "PK\x03\x04", 4)) {
            XlsxReader reader(path);
            PreviousRunReader::read(reader, path, years);
        } else if (Starts(path, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) {
            XlsReader reader(path);
            PreviousRunReader::read(reader, path, years);
        } else {
            // The CSV reader reads through the file already opened above.
            InputDecoder decoder(file, encoding, path);
            CsvReader reader(decoder, path, CsvReader::kDetectDelimiter,
                             CsvReader::LeadingMark::Keep);
            PreviousRunReader::read(reader, path, years);
        }
    }
}

}  // namespace lanchou::cli
