// The CSV reader with a separator other than the comma, chosen or told from
// the header line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BatchTestSupport.h"
#include "cli/input/CsvReader.h"

namespace lanchou::cli {
namespace {

using testing::StringSource;

// The reader sees the text through a StringSource made with the given block size. When used is
// given, it receives the separator the reader reports right after construction, whether that
// separator was detected or passed in.
std::vector<std::vector<std::string>> ReadAll(const std::string& text, std::size_t block,
                                              char delimiter, char* used = nullptr) {
    StringSource source(text, block);
    CsvReader reader(source, "in.csv", delimiter);
    if (used) *used = reader.delimiter();
    std::vector<std::vector<std::string>> rows;
    CsvRecord r;
    while (reader.next(r)) rows.emplace_back(r.cells.begin(), r.cells.end());
    return rows;
}

TEST(CsvDelimiter, SemicolonAndTabFilesAtEveryBlockSize) {
    // The first case has a semicolon inside quotes and a comma inside a value. The second has a
    // byte-order mark that must not reach the first cell, a quoted tab, and a cell holding only a
    // comma. The third has semicolons that are ordinary text in a comma file.
    struct Case {
        std::string text;
        char delimiter;
        std::vector<std::vector<std::string>> rows;
    } cases[] = {
        {"姓名;基本薪资\r\n\"王;五\";12,5\r\n", ';', {{"姓名", "基本薪资"}, {"王;五", "12,5"}}},
        {"\xEF\xBB\xBF姓名\t奖金\n张三\t\"1\t2\"\n,\t3\n",
         '\t',
         {{"姓名", "奖金"}, {"张三", "1\t2"}, {",", "3"}}},
        {"a,b;c\n1;2,3\n", ',', {{"a", "b;c"}, {"1;2", "3"}}},
    };
    for (const Case& c : cases) {
        // Block sizes 1, 2 and 5 split marks, quotes and CR LF pairs across reads; each case is
        // read once with detection and once with its separator given.
        for (std::size_t block : {1u, 2u, 5u, 4096u}) {
            char used = 0;
            EXPECT_EQ(ReadAll(c.text, block, CsvReader::kDetectDelimiter, &used), c.rows)
                << c.text << " block " << block;
            EXPECT_EQ(used, c.delimiter);
            EXPECT_EQ(ReadAll(c.text, block, c.delimiter), c.rows);
        }
    }
}

TEST(CsvDelimiter, AChosenSeparatorWins) {
    // When told the separator is ';', the reader keeps the comma inside the second cell and does
    // not detect anything.
    EXPECT_EQ(ReadAll("a;b,c\n", 3, ';'), (std::vector<std::vector<std::string>>{{"a", "b,c"}}));
}

}  // namespace
}  // namespace lanchou::cli
