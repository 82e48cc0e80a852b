/*
 * Tests UnnamedTemporaryFile, a scratch file that never appears among its folder's entries. Any
 * library can still write it by name through openablePath(), and readAt() reads it back by offset.
 * The tests also check the errno reported for a missing folder, and that temporaryFolder() follows
 * TMPDIR and falls back to /tmp when TMPDIR is unset or empty.
 */
#include "platform/UnnamedTemporaryFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;
using lanchou::platform::UnnamedTemporaryFile;

// Counts a folder's entries; a count of zero shows that the scratch file has no visible name
// there.
std::size_t Entries(const fs::path& folder) {
    return std::size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// A library writes the file by its name; the bytes are read back from the
// descriptor, and at no point does the folder show a file.
TEST(UnnamedTemporaryFile, IsWrittenByNameAndReadBackWithoutEverShowingInItsFolder) {
    TempFolder dir;
    std::string written;
    {
        UnnamedTemporaryFile scratch(dir.path().string());
        ASSERT_TRUE(scratch.ok()) << std::strerror(scratch.error());
        EXPECT_EQ(Entries(dir.path()), 0u);
        for (int i = 0; i < 1000; ++i) written += "row " + std::to_string(i) + "\n";
        {
            std::ofstream out(scratch.openablePath(), std::ios::binary);
            out << written;
            ASSERT_TRUE(out.good());
        }
        EXPECT_EQ(Entries(dir.path()), 0u);

        std::string back;
        char block[1000];
        int error = 0;
        // Reads 1000-byte blocks starting at the length already read, until readAt returns zero or
        // less; a failure would be left in error.
        for (long got; (got = scratch.readAt(back.size(), block, sizeof block, error)) > 0;)
            back.append(block, std::size_t(got));
        EXPECT_EQ(error, 0);
        EXPECT_EQ(back, written);
        // Offset 4 of "row 0\nrow 1..." is '0', so three bytes give "0\nr".
        EXPECT_EQ(scratch.readAt(4, block, 3, error), 3);
        EXPECT_EQ(std::string(block, 3), "0\nr");
        // Reading past the end yields 0 bytes rather than an error.
        EXPECT_EQ(scratch.readAt(written.size() + 10, block, sizeof block, error), 0);
    }
    // The folder is still empty once the scratch object is destroyed.
    EXPECT_EQ(Entries(dir.path()), 0u);
}

TEST(UnnamedTemporaryFile, SaysWhyWhenTheFolderIsMissing) {
    TempFolder dir;
    UnnamedTemporaryFile scratch((dir.path() / "missing").string());
    EXPECT_FALSE(scratch.ok());
    EXPECT_EQ(scratch.error(), ENOENT);
}

TEST(UnnamedTemporaryFile, LivesInTmpdirElseTmp) {
    struct Case {
        std::optional<std::string> tmpdir;
        std::string folder;
    };
    const Case cases[] = {
        {std::nullopt, "/tmp"},
        {"", "/tmp"},
        {"/var/tmp", "/var/tmp"},
    };
    // TMPDIR is saved here and restored after the cases, so later tests see the environment as it
    // was.
    const char* before = std::getenv("TMPDIR");
    const std::optional<std::string> saved =
        before ? std::optional<std::string>(before) : std::nullopt;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tmpdir.value_or("(unset)"));
        if (c.tmpdir) {
            ::setenv("TMPDIR", c.tmpdir->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
        EXPECT_EQ(UnnamedTemporaryFile::temporaryFolder(), c.folder);
    }
    if (saved) {
        ::setenv("TMPDIR", saved->c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
}

}  // namespace
