/*
 * Tests WebEnginePolicy::decide, which turns a Situation into three results: whether to turn the
 * sandbox off, whether remote pages may load, and the final Chromium flag string. The Situation
 * holds whether the program runs as root, the Qt platform name, the user's Chromium flags and the
 * sandbox setting from the environment. The static mayLoad scheme check is tested too. However the
 * sandbox ends up off, the policy stays offline.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "startup/WebEnginePolicy.h"

using lanchou::startup::WebEnginePolicy;

namespace {

struct SandboxCase {
    const char* name;
    bool root;
    const char* flags;
    bool sandboxEnv;
    bool expectDisable;
    bool expectOnline;
};

void PrintTo(const SandboxCase& c, std::ostream* os) { *os << c.name; }

class SandboxTest : public testing::TestWithParam<SandboxCase> {};

TEST_P(SandboxTest, RootTurnsSandboxOffAndKeepsRemotePagesAway) {
    const SandboxCase& c = GetParam();
    WebEnginePolicy::Situation s;
    s.runningAsRoot = c.root;
    // The platform is fixed to a windowed one, so only the sandbox inputs vary between rows.
    s.platform = "xcb";
    s.chromiumFlags = c.flags;
    s.sandboxDisabledByEnvironment = c.sandboxEnv;
    const WebEnginePolicy p = WebEnginePolicy::decide(s);
    EXPECT_EQ(p.disableSandbox(), c.expectDisable);
    EXPECT_EQ(p.mayGoOnline(), c.expectOnline);
}

// Only root makes the policy itself disable the sandbox; a user's own flag or environment setting
// leaves disableSandbox false yet still forbids going online.
INSTANTIATE_TEST_SUITE_P(
    Users, SandboxTest,
    testing::Values(
        SandboxCase{"normalUser", false, "", false, false, true},
        SandboxCase{"root", true, "", false, true, false},
        // A user who turned the sandbox off still gets only the bundled page.
        SandboxCase{"userWithoutSandboxFlag", false, "--no-sandbox", false, false, false},
        SandboxCase{"userWithoutSandboxEnv", false, "", true, false, false},
        // Only the exact flag counts, not one that merely starts alike.
        SandboxCase{"lookalikeFlag", false, "--no-sandboxing-please", false, false, true}),
    [](const testing::TestParamInfo<SandboxCase>& info) { return std::string(info.param.name); });

WebEnginePolicy decideFlags(const char* platform, const char* flags) {
    WebEnginePolicy::Situation s;
    s.platform = platform;
    s.chromiumFlags = flags;
    return WebEnginePolicy::decide(s);
}

TEST(WebEnginePolicyFlags, HeadlessPlatformsGetNoGpuAndUsersFlagsAreKept) {
    // Offscreen, in any letter case, adds --disable-gpu; every platform gets
    // --disable-background-networking.
    EXPECT_EQ(decideFlags("offscreen", "").chromiumFlags(),
              "--disable-background-networking --disable-gpu");
    EXPECT_EQ(decideFlags("OFFSCREEN", "").chromiumFlags(),
              "--disable-background-networking --disable-gpu");
    EXPECT_EQ(decideFlags("xcb", "").chromiumFlags(), "--disable-background-networking");
    EXPECT_EQ(decideFlags("", "").chromiumFlags(), "--disable-background-networking");
    // What the user set stays first and is not repeated.
    EXPECT_EQ(decideFlags("offscreen", "  --lang=zh-CN   --disable-gpu ").chromiumFlags(),
              "--lang=zh-CN --disable-gpu --disable-background-networking");
    // A flag that carries a value counts as already present, so no bare copy is appended.
    EXPECT_EQ(decideFlags("xcb", "--disable-background-networking=1").chromiumFlags(),
              "--disable-background-networking=1");
}

TEST(WebEnginePolicyLoad, BundledSchemesAlwaysRemoteOnlyOverHttpsWhenOnline) {
    // Bundled schemes are allowed whether online or not and in any letter case. https is allowed
    // only while online. Every other scheme, the empty one included, is never allowed.
    for (const char* scheme : {"qrc", "data", "about", "blob", "QRC"}) {
        EXPECT_TRUE(WebEnginePolicy::mayLoad(scheme, false)) << scheme;
        EXPECT_TRUE(WebEnginePolicy::mayLoad(scheme, true)) << scheme;
    }
    EXPECT_TRUE(WebEnginePolicy::mayLoad("https", true));
    EXPECT_TRUE(WebEnginePolicy::mayLoad("HTTPS", true));
    EXPECT_FALSE(WebEnginePolicy::mayLoad("https", false));
    for (const char* scheme : {"http", "file", "ftp", "ws", "javascript", "chrome", ""}) {
        EXPECT_FALSE(WebEnginePolicy::mayLoad(scheme, true)) << scheme;
        EXPECT_FALSE(WebEnginePolicy::mayLoad(scheme, false)) << scheme;
    }
}

}  // namespace
