// The program's own reading of its message catalogue, for zh locales the
// system has not generated: catalogues as GNU msgfmt writes them, and
// damaged ones, which give no translations rather than wrong ones.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "cli/diag/MoCatalogue.h"

namespace lanchou::cli {
namespace {

// Checks MoCatalogue against catalogues that msgfmt compiles from kPo, in both byte orders, and
// against damaged copies of one. Msgfmt writes kPo into the TempFolder and compiles it there. Word
// and SetWord read and patch little-endian 32-bit words, so the second test can break one header
// field or table entry at a time. Every damaged copy must parse to an empty catalogue.
const char kPo[] =
    "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
    "msgid \"unknown option %s\"\nmsgstr \"未知选项 %s\"\n\n"
    "msgid \"row %ld\"\nmsgstr \"第 %ld 行\"\n\n"
    "msgid \"not translated\"\nmsgstr \"\"\n";

// Returns an empty string when msgfmt exits nonzero, which callers treat as "msgfmt failed".
std::string Msgfmt(const TempFolder& dir, const char* endianness) {
    TempFolder::writeAll(dir.file("m.po"), kPo);
    const std::string command = std::string("msgfmt --endianness=") + endianness + " -o '" +
                                dir.file("m.mo") + "' '" + dir.file("m.po") + "'";
    if (std::system(command.c_str()) != 0) return {};
    return TempFolder::readAll(dir.file("m.mo"));
}

// Little-endian only, so it is used just on the "little" build.
std::uint32_t Word(const std::string& b, std::size_t at) {
    return std::uint32_t(static_cast<unsigned char>(b[at])) |
           std::uint32_t(static_cast<unsigned char>(b[at + 1])) << 8 |
           std::uint32_t(static_cast<unsigned char>(b[at + 2])) << 16 |
           std::uint32_t(static_cast<unsigned char>(b[at + 3])) << 24;
}

void SetWord(std::string& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = static_cast<char>(v >> (8 * i));
}

TEST(MoCatalogue, ReadsWhatMsgfmtWritesInEitherByteOrder) {
    TempFolder dir;
    for (const char* endianness : {"little", "big"}) {
        const std::string bytes = Msgfmt(dir, endianness);
        ASSERT_FALSE(bytes.empty()) << "msgfmt failed";
        const MoCatalogue c = MoCatalogue::load(dir.file("m.mo"));
        ASSERT_FALSE(c.empty()) << endianness;
        EXPECT_STREQ(c.find("unknown option %s"), "未知选项 %s") << endianness;
        EXPECT_STREQ(c.find("row %ld"), "第 %ld 行") << endianness;
        EXPECT_EQ(c.find("not translated"), nullptr) << endianness;
        EXPECT_EQ(c.find(""), nullptr) << endianness;  // the header is no message
        EXPECT_EQ(c.find("unknown option"), nullptr) << endianness;
    }
    // A file that cannot be read loads as an empty catalogue, not an error.
    EXPECT_TRUE(MoCatalogue::load(dir.file("missing.mo")).empty());
}

TEST(MoCatalogue, GivesNothingFromADamagedCatalogue) {
    TempFolder dir;
    const std::string good = Msgfmt(dir, "little");
    ASSERT_FALSE(good.empty()) << "msgfmt failed";
    ASSERT_FALSE(MoCatalogue::parse(good).empty());
    // Header offsets 12 and 16 hold the positions of the originals and translations tables. Each
    // table entry is 8 bytes: a length, then an offset.
    const std::uint32_t originals = Word(good, 12), translations = Word(good, 16);
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::vector<Case> cases;
    // Nineteen bytes end inside the word at 16, so the translations table offset is incomplete.
    cases.push_back({"shorter than its header", good.substr(0, 19)});
    std::string b = good;
    b[0] = 'x';
    cases.push_back({"no catalogue's magic number", b});
    b = good;
    // The major revision sits in the high 16 bits, so 0x20000 reads as major 2.
    SetWord(b, 4, 0x20000);
    cases.push_back({"a later major revision", b});
    b = good;
    SetWord(b, 8, 0x7fffffff);
    cases.push_back({"more strings than the file holds", b});
    b = good;
    // The entry at originals + 8 is the second original; its offset field, 4 bytes in, now points
    // exactly at the end of the file.
    SetWord(b, originals + 8 + 4, std::uint32_t(good.size()));
    cases.push_back({"a string beyond the end", b});
    b = good;
    // Lengthening the second translation by one puts its closing NUL inside the string.
    SetWord(b, translations + 8, Word(good, translations + 8) + 1);
    cases.push_back({"a translation without its NUL", b});
    // Dropping two bytes cuts off the last string and its NUL.
    cases.push_back({"cut short", good.substr(0, good.size() - 2)});
    for (const Case& c : cases) EXPECT_TRUE(MoCatalogue::parse(c.bytes).empty()) << c.what;
}

}  // namespace
}  // namespace lanchou::cli
