#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/input/RecordReader.h"
#include "cli/io/ByteSource.h"

namespace lanchou::cli {

// Reads CSV as RFC 4180 describes it, one record at a time, in a buffer that
// grows only with the longest record: quoted fields with commas, doubled quotes
// and line breaks; CRLF, LF or CR line ends; a UTF-8 byte-order mark at the
// start is skipped. Leniently, a quote inside an unquoted field and text after
// a closing quote are kept as they stand. Empty lines are skipped.
class CsvReader : public RecordReader {
public:
    static constexpr char kDetectDelimiter = '\0';
    // What a UTF-8 byte-order mark at the start is: skipped when reading the
    // file's own bytes; the first cell's own character when the source is
    // already decoded text, whose mark the decoder has taken away.
    enum class LeadingMark { Skip, Keep };
    // The most one record may take: more is refused (a file without line
    // ends, or not CSV at all) instead of taking memory without bound.
    static constexpr std::size_t kMaxRecordBytes = std::size_t(64) << 20;

    // Reads the first block at once, to see whether it starts with the mark.
    // The separator is a comma, or told from the header line (DetectDelimiter)
    // when given kDetectDelimiter.
    CsvReader(ByteSource& source, std::string sourceName, char delimiter = ',',
              LeadingMark mark = LeadingMark::Skip);

    // False at the end. Throws BatchError naming the file and line when a
    // quoted field is never closed or a record is over kMaxRecordBytes.
    bool next(CsvRecord& record) override;

    bool hadByteOrderMark() const { return hadBom_; }
    char delimiter() const { return delimiter_; }

private:
    enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted, AfterQuoted };

    bool refill();  // false when the source is exhausted
    // The common case: a whole line in the buffer with no quote in it.
    bool readPlainLine(CsvRecord& record);

    ByteSource& source_;
    std::string sourceName_;
    char delimiter_ = ',';
    std::array<bool, 256> stops_{};  // bytes that end a run of ordinary text outside quotes
    std::vector<char> buf_;
    std::size_t end_ = 0;  // bytes held
    std::size_t pos_ = 0;  // where the next record starts
    bool eof_ = false;
    bool hadBom_ = false;
    bool plainLineWasBlank_ = false;
    long line_ = 1;
    long recordLine_ = 1;                                     // where the record being read starts
    std::vector<std::pair<std::size_t, std::size_t>> spans_;  // cells as offsets in buf_
};

}  // namespace lanchou::cli
