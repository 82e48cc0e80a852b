#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "FakeRegistry.h"
#include "startup/SysInfo.h"

using lanchou::startup::SysInfo;
namespace reg = lanchou::platform::reg;

namespace {

const std::string kPathKey = SysInfo::kPathKey;
const std::string kFolderKey = SysInfo::kFolderKey;
const std::string kMsinfoFolder = "C:\\Program Files\\Common Files\\Microsoft Shared\\MSInfo";
const std::string kMsinfoProgram = kMsinfoFolder + "\\MSINFO32.EXE";

// Records what StartSysInfo asks of the system.
struct World {
    FakeRegistry registry;
    std::vector<std::string> files;  // ordinary files that exist
    bool startSucceeds = true;

    std::vector<std::string> fileTests;
    std::vector<std::string> started;
    std::vector<std::string> messages;

    SysInfo sysInfo() {
        return SysInfo(
            registry,
            [this](const std::string& path) {
                fileTests.push_back(path);
                for (const auto& f : files)
                    if (f == path) return true;
                return false;
            },
            [this](const std::string& program) {
                started.push_back(program);
                return startSucceeds && !program.empty();
            },
            [this](const std::string& text) { messages.push_back(text); });
    }
};

// ---- StartSysInfo -------------------------------------------------------

struct StartCase {
    const char* name;
    void (*arrange)(World&);
    std::optional<std::string> startedWith;  // the last start asked for
    bool message;                            // "unavailable" shown
    bool fileTested;
    bool folderKeyTried;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartSysInfoTest : public testing::TestWithParam<StartCase> {};

TEST_P(StartSysInfoTest, StartsTheToolOrSaysItIsUnavailable) {
    const StartCase& c = GetParam();
    World w;
    c.arrange(w);
    w.sysInfo().StartSysInfo();

    if (c.startedWith) {
        ASSERT_FALSE(w.started.empty());
        EXPECT_EQ(w.started.back(), *c.startedWith);
    } else {
        EXPECT_TRUE(w.started.empty());
    }
    if (c.message) {
        ASSERT_EQ(w.messages.size(), 1u);
        EXPECT_EQ(w.messages.front(), "此时系统信息不可用");
    } else {
        EXPECT_TRUE(w.messages.empty());
    }
    EXPECT_EQ(!w.fileTests.empty(), c.fileTested);
    bool folderTried = false;
    for (const auto& k : w.registry.opened) folderTried |= k == kFolderKey;
    EXPECT_EQ(folderTried, c.folderKeyTried);
    EXPECT_EQ(w.registry.openHandles(), 0u) << "a key was left open";
}

INSTANTIATE_TEST_SUITE_P(
    Registry, StartSysInfoTest,
    testing::Values(
        StartCase{"PathPresentStartsWithoutFileTest",
                  [](World& w) {
                      w.registry.setValue(kPathKey, "PATH",
                                          FakeRegistry::sz("D:\\Tools\\msinfo.exe"));
                      w.registry.setValue(kFolderKey, "MSINFO", FakeRegistry::sz(kMsinfoFolder));
                  },
                  "D:\\Tools\\msinfo.exe", false, false, false},
        StartCase{"PathWithBlanksAndArgumentsIsOneProgram",
                  [](World& w) {
                      w.registry.setValue(kPathKey, "PATH",
                                          FakeRegistry::sz("C:\\Program Files\\x.exe /evil arg"));
                  },
                  "C:\\Program Files\\x.exe /evil arg", false, false, false},
        StartCase{"WrongPathGoesStraightToMessage",
                  [](World& w) {
                      w.registry.setValue(kPathKey, "PATH", FakeRegistry::sz("C:\\nowhere.exe"));
                      w.registry.setValue(kFolderKey, "MSINFO", FakeRegistry::sz(kMsinfoFolder));
                      w.files.push_back(kMsinfoProgram);
                      w.startSucceeds = false;
                  },
                  "C:\\nowhere.exe", true, false, false},
        StartCase{"FolderOnlyWithProgramFile",
                  [](World& w) {
                      w.registry.setValue(kFolderKey, "MSINFO", FakeRegistry::sz(kMsinfoFolder));
                      w.files.push_back(kMsinfoProgram);
                  },
                  kMsinfoProgram, false, true, true},
        StartCase{"FolderOnlyWithoutProgramFile",
                  [](World& w) {
                      w.registry.setValue(kFolderKey, "MSINFO", FakeRegistry::sz(kMsinfoFolder));
                  },
                  std::nullopt, true, true, true},
        StartCase{"NeitherValue", [](World&) {}, std::nullopt, true, false, true},
        StartCase{"PathKeyOpensOnlyForReading",
                  [](World& w) {
                      w.registry.setValue(kPathKey, "PATH",
                                          FakeRegistry::sz("D:\\Tools\\msinfo.exe"), reg::kKeyRead);
                      w.registry.setValue(kFolderKey, "MSINFO", FakeRegistry::sz(kMsinfoFolder));
                      w.files.push_back(kMsinfoProgram);
                  },
                  kMsinfoProgram, false, true, true},
        StartCase{"BothKeysOpenOnlyForReading",
                  [](World& w) {
                      w.registry.setValue(kPathKey, "PATH",
                                          FakeRegistry::sz("D:\\Tools\\msinfo.exe"), reg::kKeyRead);
                      w.registry.setValue(kFolderKey, "MSINFO", FakeRegistry::sz(kMsinfoFolder),
                                          reg::kKeyRead);
                      w.files.push_back(kMsinfoProgram);
                  },
                  std::nullopt, true, false, true},
        StartCase{"PathLongerThanBufferCountsAsMissing",
                  [](World& w) {
                      w.registry.setValue(kPathKey, "PATH",
                                          FakeRegistry::sz(std::string(1024, 'p')));
                  },
                  std::nullopt, true, false, true},
        StartCase{"PathOfSizeZeroEndsInMessageAtOnce",
                  [](World& w) {
                      w.registry.setValue(kPathKey, "PATH", FakeRegistry::raw(reg::kRegSz, {}));
                      w.registry.setValue(kFolderKey, "MSINFO", FakeRegistry::sz(kMsinfoFolder));
                      w.files.push_back(kMsinfoProgram);
                  },
                  std::nullopt, true, false, false},
        StartCase{"PathOfAnotherTypeStartsEmptyAndFails",
                  [](World& w) {
                      w.registry.setValue(
                          kPathKey, "PATH",
                          FakeRegistry::raw(reg::kRegExpandSz, {'C', ':', '\\', 'x', 0}));
                  },
                  "", true, false, false},
        StartCase{
            "PathAsNumberIsStartedAsDecimalText",
            [](World& w) { w.registry.setValue(kPathKey, "PATH", FakeRegistry::dword(0x102)); },
            "258", false, false, false}),
    [](const testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// ---- GetKeyValue --------------------------------------------------------

struct ReadCase {
    const char* name;
    FakeRegistry::Value value;
    std::uint32_t granted;
    std::string passedIn;
    bool read;
    std::string text;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class GetKeyValueTest : public testing::TestWithParam<ReadCase> {};

TEST_P(GetKeyValueTest, ReadsOneValueAsText) {
    const ReadCase& c = GetParam();
    World w;
    w.registry.setValue("K", "V", c.value, c.granted);
    std::string text = c.passedIn;
    EXPECT_EQ(w.sysInfo().GetKeyValue(reg::kHkeyLocalMachine, "K", "V", text), c.read);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(w.registry.lastAccess, 0x2003Fu);
    EXPECT_EQ(w.registry.openHandles(), 0u) << "a key was left open";
}

std::vector<unsigned char> bytes(std::size_t n, unsigned char fill) {
    return std::vector<unsigned char>(n, fill);
}

INSTANTIATE_TEST_SUITE_P(
    Values, GetKeyValueTest,
    testing::Values(
        ReadCase{"StringDropsFinalNul", FakeRegistry::sz("C:\\a b\\c.exe"), reg::kKeyAllRights,
                 "old", true, "C:\\a b\\c.exe"},
        ReadCase{"StringWithoutNulKeepsEveryByte", FakeRegistry::sz("abc", false),
                 reg::kKeyAllRights, "", true, "abc"},
        ReadCase{"StringOfOneNulIsEmpty", FakeRegistry::raw(reg::kRegSz, {0}), reg::kKeyAllRights,
                 "old", true, ""},
        ReadCase{"StringFillingTheWholeBuffer", FakeRegistry::sz(std::string(1023, 'x')),
                 reg::kKeyAllRights, "", true, std::string(1023, 'x')},
        ReadCase{"StringOneByteTooLong", FakeRegistry::sz(std::string(1024, 'x')),
                 reg::kKeyAllRights, "old", false, ""},
        ReadCase{"BinaryFarTooLong", FakeRegistry::raw(reg::kRegBinary, bytes(5000, 1)),
                 reg::kKeyAllRights, "old", false, ""},
        ReadCase{"KeyOpensOnlyForReading", FakeRegistry::sz("C:\\x.exe"), reg::kKeyRead, "old",
                 false, ""},
        ReadCase{"DwordAsDecimal", FakeRegistry::dword(0x12345678), reg::kKeyAllRights, "", true,
                 "305419896"},
        ReadCase{"DwordZero", FakeRegistry::dword(0), reg::kKeyAllRights, "", true, "0"},
        ReadCase{"DwordTopBitSetIsUnsigned", FakeRegistry::dword(0xFFFFFFFF), reg::kKeyAllRights,
                 "", true, "4294967295"},
        // The hex digits follow the passed-in text: "1" + "000002" = &h1000002.
        ReadCase{"DwordDigitsFollowPassedInText", FakeRegistry::dword(2), reg::kKeyAllRights, "1",
                 true, "16777218"},
        ReadCase{"OtherTypeKeepsPassedInText",
                 FakeRegistry::raw(reg::kRegExpandSz, {'%', 'x', '%', 0}), reg::kKeyAllRights,
                 "kept", true, "kept"},
        ReadCase{"BinaryKeepsPassedInText", FakeRegistry::raw(reg::kRegBinary, {1, 2, 3}),
                 reg::kKeyAllRights, "", true, ""}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(GetKeyValue, MissingKeyOrValueIsNotReadAndEmptiesText) {
    World w;
    w.registry.setValue("K", "V", FakeRegistry::sz("x"));
    SysInfo s = w.sysInfo();
    std::string text = "old";
    EXPECT_FALSE(s.GetKeyValue(reg::kHkeyLocalMachine, "Missing", "V", text));
    EXPECT_EQ(text, "");
    text = "old";
    EXPECT_FALSE(s.GetKeyValue(reg::kHkeyLocalMachine, "K", "Missing", text));
    EXPECT_EQ(text, "");
    EXPECT_EQ(w.registry.openHandles(), 0u);
}

TEST(GetKeyValue, DataOfSizeZeroRaisesToTheCallerAndClosesTheKey) {
    for (std::uint32_t type : {reg::kRegSz, reg::kRegDword, reg::kRegBinary}) {
        World w;
        w.registry.setValue("K", "V", FakeRegistry::raw(type, {}));
        std::string text = "old";
        EXPECT_THROW(w.sysInfo().GetKeyValue(reg::kHkeyLocalMachine, "K", "V", text),
                     std::runtime_error)
            << "type " << type;
        EXPECT_EQ(w.registry.openHandles(), 0u);
    }
}

TEST(GetKeyValue, NumberAfterNonHexTextRaises) {
    World w;
    w.registry.setValue("K", "V", FakeRegistry::dword(7));
    std::string text = "C:\\";
    EXPECT_THROW(w.sysInfo().GetKeyValue(reg::kHkeyLocalMachine, "K", "V", text),
                 std::runtime_error);
    EXPECT_EQ(w.registry.openHandles(), 0u);
}

// Without a registry (Linux) nothing is found and the user is told so.
TEST(SystemRegistry, FindsNothingHereSoTheMessageIsShown) {
#ifdef _WIN32
    GTEST_SKIP() << "the real registry may hold the tool";
#else
    lanchou::platform::SystemRegistry system;
    std::vector<std::string> messages;
    int starts = 0;
    SysInfo s(
        system, [](const std::string&) { return true; },
        [&](const std::string&) {
            ++starts;
            return true;
        },
        [&](const std::string& text) { messages.push_back(text); });
    std::string text = "old";
    EXPECT_FALSE(s.GetKeyValue(reg::kHkeyLocalMachine, SysInfo::kPathKey, "PATH", text));
    EXPECT_EQ(text, "");
    s.StartSysInfo();
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(messages, std::vector<std::string>{"此时系统信息不可用"});
#endif
}

}  // namespace
