#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "cli/io/ByteSink.h"
#include "cli/io/ByteSource.h"
#include "cli/output/RowWriter.h"

namespace lanchou::cli::testing {

// Hands out a string in blocks of a fixed size, to put block ends everywhere.
class StringSource : public ByteSource {
public:
    StringSource(std::string text, std::size_t block) : text_(std::move(text)), block_(block) {}
    std::size_t read(char* buffer, std::size_t n) override {
        std::size_t k = std::min({n, block_, text_.size() - at_});
        std::memcpy(buffer, text_.data() + at_, k);
        at_ += k;
        return k;
    }

private:
    std::string text_;
    std::size_t block_;
    std::size_t at_ = 0;
};

class StringSink : public ByteSink {
public:
    void write(const char* data, std::size_t n) override { text.append(data, n); }
    std::string text;
};

using Rows = std::vector<std::vector<std::string>>;

// Keeps what a job writes: the header and rows as texts, and what the
// writer was told about them.
class CollectingWriter : public RowWriter {
public:
    void begin(const TableDescription& t) override {
        table = t;
        rows.emplace_back();
        for (const TableColumn& c : t.columns) rows.back().push_back(c.heading);
    }
    void write(std::span<const OutputCell> cells, RowKind kind) override {
        rows.emplace_back();
        types.emplace_back();
        for (const OutputCell& c : cells) {
            rows.back().emplace_back(c.text);
            types.back().push_back(c.type);
        }
        kinds.push_back(kind);
    }
    void end(const RunSummary& s) override {
        summary = s;
        finished = true;
    }
    Rows rows;  // header first
    TableDescription table;
    std::vector<std::vector<CellType>> types;  // of each row after the header
    std::vector<RowKind> kinds;
    RunSummary summary;
    bool finished = false;
};

// The bytes a row writer makes of a table whose first row is the header.
template <class Writer>
std::string WriteTable(const Rows& rows) {
    StringSink sink;
    Writer writer(sink);
    std::vector<std::string_view> cells(rows[0].begin(), rows[0].end());
    writer.header(cells);
    for (std::size_t r = 1; r < rows.size(); ++r) {
        cells.assign(rows[r].begin(), rows[r].end());
        writer.row(cells);
    }
    writer.finish();
    return sink.text;
}

}  // namespace lanchou::cli::testing
