/*
 * Tests SysInfo's search for the system information program against a fake registry and a fake
 * file list. programPath first reads the PATH value under kPathKey. When that read succeeds, its
 * text is the result as it stands, even if it is empty. Only when the read fails does it read
 * MSINFO under kFolderKey and test for MSINFO32.EXE in that folder. GetKeyValue opens one key and
 * reads one value into a bounded buffer, turning strings or DWORDs into text; it closes the key on
 * every exit, including a thrown error.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "FakeOrdinaryFiles.h"
#include "FakeRegistry.h"
#include "startup/SysInfo.h"

using lanchou::startup::SysInfo;
namespace reg = lanchou::platform::reg;

namespace {

const std::string kPathKey = SysInfo::kPathKey;
const std::string kFolderKey = SysInfo::kFolderKey;
const std::string kMsinfoFolder = "C:\\Program Files\\Common Files\\Microsoft Shared\\MSInfo";
const std::string kMsinfoProgram = kMsinfoFolder + "\\MSINFO32.EXE";

// The registry and the files the lookup sees, and what it asks of them.
struct World {
    // Installed as the process-wide registry for the World's lifetime and removed again by the
    // destructor; copying is deleted so each install has exactly one removal.
    FakeRegistry registry;
    FakeOrdinaryFiles files;

    World() { lanchou::platform::Registry::setInstance(&registry); }
    ~World() { lanchou::platform::Registry::setInstance(nullptr); }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    SysInfo sysInfo() const { return SysInfo(); }
};

// ---- programPath --------------------------------------------------------

struct LookupCase {
    const char* name;
    void (*arrange)(World&);
    std::optional<std::string> program;  // what the about box starts; none: "unavailable"
    // Whether the fake file list was asked about any file at all.
    bool fileTested;
    bool folderKeyTried;
};

void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

class ProgramPathTest : public testing::TestWithParam<LookupCase> {};

TEST_P(ProgramPathTest, FindsTheToolOrNothing) {
    const LookupCase& c = GetParam();
    World w;
    c.arrange(w);
    EXPECT_EQ(w.sysInfo().programPath(), c.program);
    EXPECT_EQ(!w.files.asked.empty(), c.fileTested);
    bool folderTried = false;
    // The folder key counts as tried if it was opened at any point, whatever was then read from
    // it.
    for (const auto& k : w.registry.opened) folderTried |= k == kFolderKey;
    EXPECT_EQ(folderTried, c.folderKeyTried);
    // Every key opened during the lookup must be closed, on success and on failure alike.
    EXPECT_EQ(w.registry.openHandles(), 0u) << "a key was left open";
}

// The last lambda turns each case's name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Registry, ProgramPathTest,
    testing::Values(
        LookupCase{"PathPresentIsTakenWithoutFileTest",
                   [](World& w) {
                       w.registry.setValue(kPathKey, "PATH",
                                           FakeRegistry::sz("D:\\Tools\\msinfo.exe"));
                       w.registry.setValue(kFolderKey, "MSINFO", FakeRegistry::sz(kMsinfoFolder));
                   },
                   "D:\\Tools\\msinfo.exe", false, false},
        LookupCase{"PathWithBlanksAndArgumentsIsOneProgram",
                   [](World& w) {
                       // The value is returned whole; nothing splits it at blanks into a program
                       // and its arguments.
                       w.registry.setValue(kPathKey, "PATH",
                                           FakeRegistry::sz("C:\\Program Files\\x.exe /evil arg"));
                   },
                   "C:\\Program Files\\x.exe /evil arg", false, false},
        // Whether it starts is the about box's to find out.
        LookupCase{"WrongPathIsTakenWithoutLookingFurther",
                   [](World& w) {
                       w.registry.setValue(kPathKey, "PATH", FakeRegistry::sz("C:\\nowhere.exe"));
                       w.registry.setValue(kFolderKey, "MSINFO", FakeRegistry::sz(kMsinfoFolder));
                       w.files.files.push_back(kMsinfoProgram);
                   },
                   "C:\\nowhere.exe", false, false},
        LookupCase{"FolderOnlyWithProgramFile",
                   [](World& w) {
                       w.registry.setValue(kFolderKey, "MSINFO", FakeRegistry::sz(kMsinfoFolder));
                       w.files.files.push_back(kMsinfoProgram);
                   },
                   kMsinfoProgram, true, true},
        LookupCase{"FolderOnlyWithoutProgramFile",
                   [](World& w) {
                       w.registry.setValue(kFolderKey, "MSINFO", FakeRegistry::sz(kMsinfoFolder));
                   },
                   std::nullopt, true, true},
        LookupCase{"NeitherValue", [](World&) {}, std::nullopt, false, true},
        LookupCase{"PathKeyOpensOnlyForReading",
                   [](World& w) {
                       // Granting only kKeyRead makes the PATH key fail to open for the access
                       // GetKeyValue asks for, so the lookup falls through to the folder.
                       w.registry.setValue(kPathKey, "PATH",
                                           FakeRegistry::sz("D:\\Tools\\msinfo.exe"),
                                           reg::kKeyRead);
                       w.registry.setValue(kFolderKey, "MSINFO", FakeRegistry::sz(kMsinfoFolder));
                       w.files.files.push_back(kMsinfoProgram);
                   },
                   kMsinfoProgram, true, true},
        LookupCase{"BothKeysOpenOnlyForReading",
                   [](World& w) {
                       // With both keys read-only, the folder cannot be read either, so no file is
                       // tested and nothing is found.
                       w.registry.setValue(kPathKey, "PATH",
                                           FakeRegistry::sz("D:\\Tools\\msinfo.exe"),
                                           reg::kKeyRead);
                       w.registry.setValue(kFolderKey, "MSINFO", FakeRegistry::sz(kMsinfoFolder),
                                           reg::kKeyRead);
                       w.files.files.push_back(kMsinfoProgram);
                   },
                   std::nullopt, false, true},
        LookupCase{"PathLongerThanBufferCountsAsMissing",
                   [](World& w) {
                       // 1024 characters plus the final NUL do not fit the 1024-byte buffer; the
                       // failed read falls through to the folder key, which holds nothing here.
                       w.registry.setValue(kPathKey, "PATH",
                                           FakeRegistry::sz(std::string(1024, 'p')));
                   },
                   std::nullopt, false, true},
        LookupCase{"PathOfSizeZeroEndsTheLookupAtOnce",
                   [](World& w) {
                       // A value with no data makes GetKeyValue throw; programPath then ends with
                       // no result instead of trying the folder.
                       w.registry.setValue(kPathKey, "PATH", FakeRegistry::raw(reg::kRegSz, {}));
                       w.registry.setValue(kFolderKey, "MSINFO", FakeRegistry::sz(kMsinfoFolder));
                       w.files.files.push_back(kMsinfoProgram);
                   },
                   std::nullopt, false, false},
        // The empty path is then refused by the program launcher.
        LookupCase{"PathOfAnotherTypeIsEmpty",
                   [](World& w) {
                       // The read succeeds, but a REG_EXPAND_SZ value leaves the text as it was
                       // passed in, and the lookup starts with empty text.
                       w.registry.setValue(
                           kPathKey, "PATH",
                           FakeRegistry::raw(reg::kRegExpandSz, {'C', ':', '\\', 'x', 0}));
                   },
                   "", false, false},
        LookupCase{
            "PathAsNumberIsDecimalText",
            [](World& w) { w.registry.setValue(kPathKey, "PATH", FakeRegistry::dword(0x102)); },
            "258", false, false}),
    [](const testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

// ---- GetKeyValue --------------------------------------------------------

struct ReadCase {
    const char* name;
    FakeRegistry::Value value;
    // Access rights the fake grants when the key is opened; kKeyRead alone is not enough for
    // GetKeyValue.
    std::uint32_t granted;
    // Text held in the out-parameter before the call; some types leave it untouched and failures
    // clear it.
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
    // Starts from the case's text, to show what the call keeps, clears or builds on.
    std::string text = c.passedIn;
    EXPECT_EQ(w.sysInfo().GetKeyValue(reg::kHkeyLocalMachine, "K", "V", text), c.read);
    EXPECT_EQ(text, c.text);
    // The key is requested with this exact access mask in every case, whatever the fake grants.
    EXPECT_EQ(w.registry.lastAccess, 0x2003Fu);
    EXPECT_EQ(w.registry.openHandles(), 0u) << "a key was left open";
}

// Byte vector of n copies of fill, used for oversized binary data.
std::vector<unsigned char> bytes(std::size_t n, unsigned char fill) {
    return std::vector<unsigned char>(n, fill);
}

// Strings lose only one trailing NUL, and up to 1023 characters plus the NUL fit. One character
// more, oversized binary data or a read-only key gives false and clears the text. DWORDs become
// unsigned decimal, so 0xFFFFFFFF gives 4294967295. Other types succeed and leave the passed-in
// text as it was.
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
    // Only K\V exists, so each call below misses on exactly one of the two: the key or the value.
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
    // Empty data throws for strings, numbers and binary alike, and the key is still closed; each
    // type gets a fresh World, so handles are counted per type.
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
    // The DWORD's digits are added after this text and the whole is read as hex; "C:\" is not hex,
    // so the read throws.
    std::string text = "C:\\";
    EXPECT_THROW(w.sysInfo().GetKeyValue(reg::kHkeyLocalMachine, "K", "V", text),
                 std::runtime_error);
    EXPECT_EQ(w.registry.openHandles(), 0u);
}

// Without a registry (Linux) nothing is found, so the about box tells the
// user the tool is unavailable.
TEST(SystemRegistry, FindsNothingHere) {
#ifdef _WIN32
    GTEST_SKIP() << "the real registry may hold the tool";
#else
    // No World is built, so no fake registry is installed; files records whether the lookup tested
    // any file.
    FakeOrdinaryFiles files;
    std::string text = "old";
    EXPECT_FALSE(SysInfo().GetKeyValue(reg::kHkeyLocalMachine, SysInfo::kPathKey, "PATH", text));
    EXPECT_EQ(text, "");
    EXPECT_EQ(SysInfo().programPath(), std::nullopt);
    EXPECT_TRUE(files.asked.empty());
#endif
}

}  // namespace
