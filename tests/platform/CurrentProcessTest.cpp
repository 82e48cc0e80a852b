/*
 * Tests CurrentProcess against what the system itself shows. The program folder must be absolute
 * and hold the platform_tests executable. runsAsRoot is compared with the owner of a freshly
 * written file. Environment changes must show at once through std::getenv.
 */
#include "platform/CurrentProcess.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "TempFolder.h"

namespace {

using lanchou::platform::CurrentProcess;

TEST(CurrentProcess, ProgramFolderHoldsThisTest) {
    const std::filesystem::path folder = CurrentProcess::programFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(folder.is_absolute());
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "platform_tests")) << folder;
}

// A new file belongs to the user the process acts as.
TEST(CurrentProcess, RunsAsRootExactlyWhenItsNewFilesBelongToRoot) {
    TempFolder dir;
    TempFolder::writeAll(dir.file("mine"), "x");
    struct stat st;
    ASSERT_EQ(::stat(dir.file("mine").c_str(), &st), 0);
    // A uid of 0 means root.
    EXPECT_EQ(CurrentProcess::runsAsRoot(), st.st_uid == 0);
}

TEST(CurrentProcess, EnvironmentChangesAreSeenAtOnce) {
    const char* name = "LANCHOU_CURRENT_PROCESS_TEST";
    CurrentProcess::setEnvironmentVariable(name, "zh_CN");
    ASSERT_NE(std::getenv(name), nullptr);
    EXPECT_STREQ(std::getenv(name), "zh_CN");
    // An empty value leaves the variable set, which differs from the unset case checked below.
    CurrentProcess::setEnvironmentVariable(name, "");
    EXPECT_STREQ(std::getenv(name), "");
    CurrentProcess::unsetEnvironmentVariable(name);
    EXPECT_EQ(std::getenv(name), nullptr);
}

}  // namespace
