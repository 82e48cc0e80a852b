/*
 * Checks InputDecoder, which reads bytes from a source, detects or takes an encoding, notes a byte
 * order mark and hands out UTF-8 through read. Recode makes each encoded form of one text with
 * iconv, StringSource passes the bytes over in blocks, and ReadAll drains the decoder. Every
 * accepted case must therefore give back kText unchanged. Text it cannot read ends in a BatchError
 * naming the file and, where known, the line.
 */
#include "cli/text/InputDecoder.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "BatchTestSupport.h"
#include "cli/diag/BatchError.h"

namespace lanchou::cli {
namespace {

using testing::StringSource;

std::string Recode(const std::string& text, const char* to) {
    iconv_t cd = iconv_open(to, "UTF-8");
    // Allows four output bytes per input byte plus slack. After iconv, ol holds the room left
    // over, so the resize keeps only what was written.
    std::string in = text, out(text.size() * 4 + 16, '\0');
    char* ip = in.data();
    char* op = out.data();
    std::size_t il = in.size(), ol = out.size();
    EXPECT_NE(iconv(cd, &ip, &il, &op, &ol), static_cast<std::size_t>(-1)) << to;
    iconv_close(cd);
    out.resize(out.size() - ol);
    return out;
}

std::string ReadAll(InputDecoder& d, std::size_t block) {
    std::string all;
    std::string buf(block, '\0');
    while (std::size_t n = d.read(buf.data(), buf.size())) all.append(buf.data(), n);
    return all;
}

// Holds CR LF line ends and a private-use character, and both must come back exactly as they are.
const std::string kText = "姓名,基本薪资,社保\uE7AC代缴\r\n张三,5000,1\r\n";

struct DecodeCase {
    const char* title;
    std::string bytes;
    // Empty lets the decoder detect the encoding; detected() must then be true.
    std::string forced;
    std::string encoding;  // what the decoder says it read
    bool mark;
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.title; }

class Decoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decoding, GivesTheUtf8TextAtAnyBlockSize) {
    const DecodeCase& c = GetParam();
    // Blocks of 1 and 3 bytes split the mark and multibyte characters across reads.
    for (std::size_t block : {1u, 3u, 4096u, 1u << 20}) {
        StringSource raw(c.bytes, block);
        InputDecoder d(raw, c.forced, "in.csv");
        EXPECT_EQ(d.encoding(), c.encoding);
        EXPECT_EQ(d.hadByteOrderMark(), c.mark);
        EXPECT_EQ(d.detected(), c.forced.empty());
        EXPECT_EQ(ReadAll(d, block == 1 ? 7 : block), kText) << "block " << block;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, Decoding,
    ::testing::Values(
        DecodeCase{"utf8", kText, "", "UTF-8", false},
        DecodeCase{"utf8_mark", "\xEF\xBB\xBF" + kText, "", "UTF-8", true},
        DecodeCase{"utf16le_mark", "\xFF\xFE" + Recode(kText, "UTF-16LE"), "", "UTF-16LE", true},
        DecodeCase{"utf16be_mark", "\xFE\xFF" + Recode(kText, "UTF-16BE"), "", "UTF-16BE", true},
        // GBK A7CE is U+E7AC in GB18030, so the private-use character survives.
        DecodeCase{"gbk", Recode(kText, "GB18030"), "", "GB18030", false},
        DecodeCase{"forced_gb18030", Recode(kText, "GB18030"), "gb18030", "gb18030", false},
        DecodeCase{"forced_utf8_with_mark", "\xEF\xBB\xBF" + kText, "utf-8", "UTF-8", true}));

TEST(InputDecoder, GbkAfterALongAsciiStartStopsWithTheLineAndAHint) {
    std::string bytes;
    long lines = 0;
    // Adds 15-byte ASCII lines until kLookahead is passed by 1000 bytes, so detection settles on
    // UTF-8 before the GBK line arrives. The error must then name that line, lines + 1.
    while (bytes.size() < InputDecoder::kLookahead + 1000) {
        bytes += "E0001,5000,100\n";
        ++lines;
    }
    bytes += Recode("张三,5000\n", "GBK");
    StringSource raw(bytes, 4096);
    InputDecoder d(raw, "", "pay.csv");
    EXPECT_EQ(d.encoding(), "UTF-8");
    try {
        ReadAll(d, 4096);
        FAIL() << "read without a word";
    } catch (const BatchError& e) {
        const std::string what = e.what();
        EXPECT_EQ(what.rfind("pay.csv:" + std::to_string(lines + 1) + ": ", 0), 0u) << what;
        EXPECT_NE(what.find("--encoding"), std::string::npos) << what;
    }
}

TEST(InputDecoder, RefusesWhatItCannotRead) {
    struct Case {
        std::string bytes;
        std::string forced;
        std::string message;
    } cases[] = {
        {std::string("\xFF\xFE\0\0a\0\0\0", 8), "", "in.csv: the file is in UTF-32"},
        {"a\n\xFF\n", "utf8", "in.csv:2: the text is not valid UTF-8"},
        {"abc\n\xE5\x9F", "UTF-8", "in.csv:2: the text is not valid UTF-8"},  // cut off at the end
        // Lines end in CR alone, or CR LF split between two reads.
        {"a\r1\r\n2\r\xFF\r", "utf8", "in.csv:4: the text is not valid UTF-8"},
        {"a\r1\r\n2\r\xFF\xFF\r", "gbk", "in.csv:4: the text is not valid gbk"},
        {"a\n", "no-such-code", "unknown encoding"},
    };
    for (const Case& c : cases) {
        try {
            // Two-byte blocks put the CR and LF of the second line's end, bytes 3 and 4, in
            // separate reads.
            StringSource raw(c.bytes, 2);
            InputDecoder d(raw, c.forced, "in.csv");
            ReadAll(d, 16);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const BatchError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace lanchou::cli
