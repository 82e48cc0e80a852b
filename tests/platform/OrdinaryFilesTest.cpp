/*
 * Runs the same folder layout through SystemOrdinaryFiles::exists, which must agree with the free
 * function. It is true only for the visible regular file and false for a folder, a dot-named file,
 * a missing name and an empty path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/SystemOrdinaryFiles.h"

namespace {

namespace fs = std::filesystem;

class OrdinaryFileTest : public testing::Test {
protected:
    void SetUp() override {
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
    // The object is const, so exists must be callable on a const instance.
    const lanchou::platform::SystemOrdinaryFiles files;
    EXPECT_TRUE(files.exists(path("MSINFO32.EXE")));
    EXPECT_FALSE(files.exists(path("MSInfo")));
    EXPECT_FALSE(files.exists(path(".hidden")));
    EXPECT_FALSE(files.exists(path("missing.exe")));
    EXPECT_FALSE(files.exists(""));
}

}  // namespace
