/*
 * Checks isOrdinaryFile against a per-test folder that holds a regular file, a subfolder and a
 * dot-named file, and also tries a missing name and an empty path. Only the visible regular file
 * counts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/OrdinaryFile.h"

namespace {

namespace fs = std::filesystem;

class OrdinaryFileTest : public testing::Test {
protected:
    void SetUp() override {
        // The fixture object's address makes the folder name distinct for each test object, so
        // tests in one process do not share it. TearDown removes the folder and everything in it.
        dir_ = fs::temp_directory_path() /
               ("lanchou-ordinary-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        fs::create_directories(dir_ / "MSInfo");
        std::ofstream(dir_ / "MSINFO32.EXE") << "x";
        std::ofstream(dir_ / ".hidden") << "x";
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const char* name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

TEST_F(OrdinaryFileTest, OnlyVisibleRegularFilesCount) {
    EXPECT_TRUE(lanchou::platform::isOrdinaryFile(path("MSINFO32.EXE")));
    EXPECT_FALSE(lanchou::platform::isOrdinaryFile(path("MSInfo")));
    EXPECT_FALSE(lanchou::platform::isOrdinaryFile(path(".hidden")));
    EXPECT_FALSE(lanchou::platform::isOrdinaryFile(path("missing.exe")));
    EXPECT_FALSE(lanchou::platform::isOrdinaryFile(""));
}

}  // namespace
