/*
 * Tests FileStatus: ofPath follows symbolic links, and ofDescriptor describes the file an open
 * descriptor refers to. On failure, both return nullopt and store an errno in their out-parameter.
 * The fixture fills a temporary folder with a regular file, a same-content copy, a hard link, a
 * folder, a FIFO, a chain of links and a dangling link. Table-driven tests then check kind, size
 * and whether two statuses reach one regular file.
 */
#include "platform/FileStatus.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>

#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;
using lanchou::platform::FileStatus;
using Kind = FileStatus::Kind;

// What the batch tool decides its output by: a name is looked at through
// any links, and nothing there is told apart from something it cannot see.
class FileStatusTest : public testing::Test {
protected:
    void SetUp() override {
        TempFolder::writeAll(dir_.file("file"), "12345");
        TempFolder::writeAll(dir_.file("other"), "12345");
        fs::create_directory(dir_.path() / "folder");
        // An ASSERT in SetUp ends the test before any case runs if the FIFO cannot be made.
        ASSERT_EQ(::mkfifo(dir_.file("fifo").c_str(), 0600), 0);
        fs::create_hard_link(dir_.path() / "file", dir_.path() / "hard");
        // Relative link targets resolve against the link's own folder, so "link" reaches "file"
        // and "link-to-link" reaches it in two steps.
        fs::create_symlink("file", dir_.path() / "link");
        fs::create_symlink("link", dir_.path() / "link-to-link");
        fs::create_symlink("missing", dir_.path() / "dangling");
    }
    std::string path(const std::string& name) const {
        // Names starting with '/' are system paths such as /dev/null and are used as given; all
        // others are placed in the temporary folder.
        return name.front() == '/' ? name : dir_.file(name);
    }
    TempFolder dir_;
};

struct KindCase {
    const char* name;
    std::optional<Kind> kind;  // nothing: cannot be looked at
    // Checked only when kind is set; the table expects 0 for anything that is not a regular file.
    std::uint64_t size;
    // Checked only when kind is empty.
    int error;
};

TEST_F(FileStatusTest, TellsWhatStandsAtAPath) {
    const KindCase cases[] = {
        {"file", Kind::Regular, 5, 0},
        {"link", Kind::Regular, 5, 0},
        {"link-to-link", Kind::Regular, 5, 0},
        {"folder", Kind::Folder, 0, 0},
        {"fifo", Kind::Fifo, 0, 0},
        {"/dev/null", Kind::CharacterDevice, 0, 0},
        {"missing", std::nullopt, 0, ENOENT},
        {"dangling", std::nullopt, 0, ENOENT},
        {"file/below", std::nullopt, 0, ENOTDIR},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        int error = 0;
        const std::optional<FileStatus> status = FileStatus::ofPath(path(c.name), error);
        // ASSERT stops the loop before *c.kind is read from an empty optional.
        ASSERT_EQ(status.has_value(), c.kind.has_value());
        if (status) {
            EXPECT_EQ(status->kind(), *c.kind);
            EXPECT_EQ(status->isRegular(), *c.kind == Kind::Regular);
            EXPECT_EQ(status->size(), c.size);
        } else {
            EXPECT_EQ(error, c.error);
        }
    }
}

TEST_F(FileStatusTest, TellsWhetherTwoNamesReachOneRegularFile) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    // Identity holds for one file reached by its name, a hard link or a link chain, but not for
    // identical content; non-regular entries never match, not even themselves.
    const Case cases[] = {
        {"file", "file", true},      {"file", "hard", true},
        {"file", "link", true},      {"file", "link-to-link", true},
        {"file", "other", false},    {"fifo", "fifo", false},
        {"folder", "folder", false}, {"/dev/null", "/dev/null", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b);
        int error = 0;
        const auto a = FileStatus::ofPath(path(c.a), error);
        const auto b = FileStatus::ofPath(path(c.b), error);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->isSameRegularFile(*b), c.same);
        // Both directions are checked, so the comparison must be symmetric.
        EXPECT_EQ(b->isSameRegularFile(*a), c.same);
    }
}

TEST_F(FileStatusTest, ADescriptorIsTheFileItIsOpenOn) {
    // Opening through "link" gives a descriptor on "file" itself.
    const int fd = ::open(path("link").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    int error = 0;
    const auto open = FileStatus::ofDescriptor(fd, error);
    ::close(fd);
    ASSERT_TRUE(open);
    EXPECT_EQ(open->kind(), Kind::Regular);
    EXPECT_EQ(open->size(), 5u);
    EXPECT_TRUE(open->isSameRegularFile(*FileStatus::ofPath(path("hard"), error)));
    EXPECT_FALSE(open->isSameRegularFile(*FileStatus::ofPath(path("other"), error)));

    // fd is closed now, so the lookup fails with EBADF.
    EXPECT_FALSE(FileStatus::ofDescriptor(fd, error));  // closed by now
    EXPECT_EQ(error, EBADF);
}

}  // namespace
