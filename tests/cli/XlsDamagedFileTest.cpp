// .xls files that hold less than their records declare, as a hostile sender
// would craft them: each ends in a clear refusal, never a read past the file.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "BiffBuilder.h"
#include "TempFolder.h"
#include "cli/diag/BatchError.h"
#include "cli/input/XlsReader.h"
#include "xls/CompoundFile.h"

namespace lanchou::cli {
namespace {

using namespace lanchou::testing;

// The string table's head: total and unique count.
std::string Counts(unsigned n) { return Le32(n) + Le32(n); }
// A string's header with one-byte characters.
std::string Narrow(unsigned chars) { return Le16(chars) + '\0'; }

std::string WithTable(const std::string& table) {
    return xls::CompoundFile::build(WorkbookStream(table, LabelSst(0, 0, 0) + LabelSst(1, 0, 1)));
}

// Patches four bytes of a built file.
std::string Patched(std::string file, std::size_t at, std::uint32_t value) {
    file.replace(at, 4, Le32(value));
    return file;
}

struct Crafted {
    const char* name;
    std::string file;
};

std::vector<Crafted> CraftedFiles() {
    const std::string sst = Record(0x00FC, Counts(2) + Narrow(60000) + std::string(20, 'a'));
    // The shape that read past the stream: a first text that declares 60,000
    // characters and holds 20, then an empty continuation, then 31 bytes.
    const std::string emptyThenShort =
        sst + Record(0x003C, "") + Record(0x003C, '\0' + std::string(30, 'b'));
    // A continuation that ends two bytes into the second text's header.
    const std::string cutHeader = Record(0x00FC, Counts(2) + Narrow(2) + "ab" + Le16(5)) +
                                  Record(0x003C, std::string("\0cdefg", 6)) +
                                  Record(0x003C, Narrow(1) + "x");
    // Characters running on into a continuation too short for one of them.
    const std::string cutCharacter =
        Record(0x00FC, Counts(1) + Le16(4) + '\1' + std::string(4, 'a')) +
        Record(0x003C, std::string("\1\0\0\0", 4)) + Record(0x003C, std::string("\1a", 2));
    // The table ends before its last text.
    const std::string tooFewTexts = Record(0x00FC, Counts(3) + Narrow(1) + "a" + Narrow(1) + "b");
    // A record whose length runs past the end of the stream.
    const std::string pastTheStream = Record(0x00FC, Counts(1) + Narrow(1) + "a", 0xFFFF);

    // Our writer's layout for a 4096-byte stream: sectors 0-7 the stream, 8 the
    // directory, 9 the FAT. Sector n starts at 512 * (n + 1).
    const std::string plain =
        WithTable(Record(0x00FC, Counts(2) + Narrow(1) + "a" + Narrow(1) + "b"));
    const std::size_t fat = 512 * 10, dir = 512 * 9;
    return {
        {"an empty continuation inside a text", WithTable(emptyThenShort)},
        {"a continuation that ends inside a text's header", WithTable(cutHeader)},
        {"a continuation too short for a character", WithTable(cutCharacter)},
        {"fewer texts than the table declares", WithTable(tooFewTexts)},
        {"a record longer than the stream", WithTable(pastTheStream)},
        {"a stream chain that loops", Patched(plain, fat + 4 * 3, 1)},
        {"a stream longer than its chain", Patched(plain, dir + 128 + 0x78, 9000)},
        {"a directory past the end of the file", Patched(plain, 0x30, 0x00FFFFFF)},
        {"a FAT sector past the end of the file", Patched(plain, 0x4C, 0x00FFFFFF)},
        {"a file cut inside the stream", plain.substr(0, 512 * 4)},
        // A short Workbook stream, so in the mini stream, that starts near 2^38
        // bytes into it, along a root chain that loops: a walk sector by
        // sector to that place took hours.
        {"a mini-stream start far past a looping chain",
         Patched(
             Patched(Patched(Patched(plain, dir + 128 + 0x78, 100), dir + 128 + 0x74, 0xFFFFFFF0),
                     dir + 0x74, 0),
             fat, 0)},
    };
}

TEST(XlsDamagedFile, EveryCraftedShapeIsRefusedAsUnreadable) {
    TempFolder dir;
    for (const Crafted& c : CraftedFiles()) {
        SCOPED_TRACE(c.name);
        TempFolder::writeAll(dir.file("crafted.xls"), c.file);
        try {
            XlsReader reader(dir.file("crafted.xls"));
            CsvRecord r;
            while (reader.next(r)) {
            }
            ADD_FAILURE() << "read without a word";
        } catch (const BatchError& e) {
            EXPECT_NE(std::string(e.what()).find("crafted.xls: "), std::string::npos) << e.what();
        }
    }
}

TEST(XlsDamagedFile, TheToolExitsWithAClearMessageOnEveryShape) {
    TempFolder dir;
    const std::string d = dir.path().string();
    for (const Crafted& c : CraftedFiles()) {
        SCOPED_TRACE(c.name);
        TempFolder::writeAll(dir.file("crafted.xls"), c.file);
        const int status = std::system(("cd '" + d +
                                        "' && rm -f out.csv && LC_ALL=C '" LANCHOU_BATCH_PROGRAM
                                        "' crafted.xls -o out.csv >stdout 2>stderr")
                                           .c_str());
        ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal";
        EXPECT_EQ(WEXITSTATUS(status), 2);
        const std::string err = TempFolder::readAll(dir.file("stderr"));
        EXPECT_EQ(err.rfind("lanchou-batch: crafted.xls: this workbook cannot be read: ", 0), 0u)
            << err;
        EXPECT_FALSE(std::filesystem::exists(dir.file("out.csv")));
    }
}

}  // namespace
}  // namespace lanchou::cli
