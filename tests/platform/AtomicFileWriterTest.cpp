/*
 * Tests that AtomicFileWriter::write either puts the whole new contents at the path or, on
 * failure, reports the failing step and errno while the old file stays intact. Each test works in
 * its own TempFolder and uses entries() to check that no temporary file is left beside the target.
 * Failures are forced in four ways: a read-only folder, a missing folder, a directory at the
 * target name, and a file-size limit.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "FileSizeLimit.h"
#include "TempFolder.h"
#include "platform/AtomicFileWriter.h"

using lanchou::platform::AtomicFileWriter;

namespace {

// Counts only the direct entries of dir, not those in subfolders, so a stray temporary beside the
// target turns the expected 1 into 2.
std::size_t entries(const std::filesystem::path& dir) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
    return n;
}

}  // namespace

TEST(AtomicFileWriter, CreatesAndReplacesWholeFiles) {
    TempFolder dir;
    const std::string path = dir.file("工资.xls");
    ASSERT_TRUE(AtomicFileWriter::write(path, "first").ok());
    EXPECT_EQ(TempFolder::readAll(path), "first");
    // Replacing the 5-byte file with 100000 bytes checks that the old contents are fully replaced
    // and not partly kept.
    ASSERT_TRUE(AtomicFileWriter::write(path, std::string(100000, 'x')).ok());
    EXPECT_EQ(TempFolder::readAll(path), std::string(100000, 'x'));
    EXPECT_EQ(entries(dir.path()), 1u) << "no temporary file may remain";
}

TEST(AtomicFileWriter, KeepsTheOldFileWhenTheFolderRefusesWrites) {
    TempFolder dir;
    const std::string path = dir.file("old.xls");
    TempFolder::writeAll(path, "old contents");
    // Where makeReadOnly returns false, the test is skipped rather than failed.
    if (!dir.makeReadOnly()) GTEST_SKIP() << "cannot make a folder read-only here";
    const AtomicFileWriter::Result r = AtomicFileWriter::write(path, "new contents");
    // Writability is restored straight after the call, so nothing after it runs on a read-only
    // folder.
    dir.makeWritable();
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.failedStep, AtomicFileWriter::Step::CreateTemporary);
    // Either errno is accepted for a refused write.
    EXPECT_TRUE(r.error == EACCES || r.error == EPERM) << r.error;
    EXPECT_EQ(TempFolder::readAll(path), "old contents");
    EXPECT_EQ(entries(dir.path()), 1u);
}

TEST(AtomicFileWriter, ReportsAMissingFolderAndAFolderInTheWay) {
    TempFolder dir;
    const AtomicFileWriter::Result missing = AtomicFileWriter::write(dir.file("no/such.xls"), "x");
    EXPECT_EQ(missing.failedStep, AtomicFileWriter::Step::CreateTemporary);
    EXPECT_EQ(missing.error, ENOENT);

    // A non-empty directory at the target name keeps the final rename from replacing it.
    std::filesystem::create_directory(dir.file("taken.xls"));
    std::filesystem::create_directory(dir.file("taken.xls/inside"));
    const AtomicFileWriter::Result inTheWay = AtomicFileWriter::write(dir.file("taken.xls"), "x");
    EXPECT_EQ(inTheWay.failedStep, AtomicFileWriter::Step::Rename);
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("taken.xls/inside")));
    // The only entry left is the taken.xls directory.
    EXPECT_EQ(entries(dir.path()), 1u) << "the temporary file is removed";
}

TEST(AtomicFileWriter, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    // A file-size limit makes write() fail part-way, as a full disk would.
    TempFolder dir;
    const std::string path = dir.file("old.xls");
    TempFolder::writeAll(path, "old contents");
    AtomicFileWriter::Result r;
    {
        FileSizeLimit limit(4096);
        // 100000 bytes exceed the 4096-byte limit, so the write stops part-way with EFBIG.
        r = AtomicFileWriter::write(path, std::string(100000, 'n'));
    }
    EXPECT_EQ(r.failedStep, AtomicFileWriter::Step::Write);
    EXPECT_EQ(r.error, EFBIG);
    EXPECT_EQ(TempFolder::readAll(path), "old contents");
    EXPECT_EQ(entries(dir.path()), 1u);
}
