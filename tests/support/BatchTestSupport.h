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

class CollectingWriter : public RowWriter {
public:
    void header(std::span<const std::string_view> cells) override { add(cells); }
    void row(std::span<const std::string_view> cells) override { add(cells); }
    void finish() override { finished = true; }
    Rows rows;
    bool finished = false;

private:
    void add(std::span<const std::string_view> cells) {
        rows.emplace_back(cells.begin(), cells.end());
    }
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
