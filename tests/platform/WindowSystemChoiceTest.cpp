/*
 * Table-drives WindowSystemChoice. It reads a lookup function and the command line, picks a Qt
 * platform name, and hands on an argv with "-platform <name>" after the program name when it picks
 * one. A non-empty QT_QPA_PLATFORM, or a -platform or --platform argument followed by a value,
 * leaves the choice to Qt. Empty variables count as unset.
 */
#include "platform/WindowSystemChoice.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using lanchou::platform::WindowSystemChoice;

struct Case {
    const char* name;
    std::map<std::string, std::string> environment;
    std::vector<std::string> arguments;  // after the program name
    const char* expected;                // "" when Qt is left to decide
};

// Named by the case, not by its bytes, in test names and failures.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Choice {
public:
    // Choice owns the fake environment and the argument strings, so the lookup lambda and the argv
    // pointers stay valid for as long as the WindowSystemChoice lives.
    explicit Choice(const Case& c) : environment_(c.environment), strings_{"lanchou"} {
        strings_.insert(strings_.end(), c.arguments.begin(), c.arguments.end());
        // argv_ points into strings_, so strings_ must not grow after this loop; the trailing
        // nullptr matches a real argv.
        for (std::string& s : strings_) argv_.push_back(s.data());
        argv_.push_back(nullptr);
        // Built in place only once argv_ is final. The lambda returns nullptr for unset names, as
        // getenv does.
        choice_.emplace(
            [this](const char* name) {
                const auto it = environment_.find(name);
                return it == environment_.end() ? nullptr : it->second.c_str();
            },
            static_cast<int>(strings_.size()), argv_.data());
    }
    WindowSystemChoice* operator->() { return &*choice_; }
    // Copies out the argc entries of the argv that the choice hands on.
    std::vector<std::string> handedOn() {
        std::vector<std::string> out;
        for (int i = 0; i < choice_->argc(); ++i) out.emplace_back(choice_->argv()[i]);
        return out;
    }

private:
    std::map<std::string, std::string> environment_;
    std::vector<std::string> strings_;
    std::vector<char*> argv_;
    std::optional<WindowSystemChoice> choice_;
};

const std::string kX = "DISPLAY", kWayland = "WAYLAND_DISPLAY", kQt = "QT_QPA_PLATFORM";

const Case kCases[] = {
    // A Wayland desktop with Xwayland, as a session starts the program.
    {"XwaylandBesideWayland",
     {{kX, ":0"}, {kWayland, "wayland-0"}, {"XDG_SESSION_TYPE", "wayland"}},
     {},
     "xcb;wayland"},
    {"PlainX11", {{kX, ":0"}, {"XDG_SESSION_TYPE", "x11"}}, {}, "xcb"},
    {"WaylandWithoutX", {{kWayland, "wayland-0"}}, {}, "wayland"},
    {"EmptyDisplayIsNone", {{kX, ""}, {kWayland, "wayland-1"}}, {}, "wayland"},
    {"NoDisplayAtAll", {}, {}, ""},
    {"BothEmpty", {{kX, ""}, {kWayland, ""}}, {}, ""},
    // The user's choice wins, whatever displays there are.
    {"UserChoseWayland", {{kX, ":0"}, {kWayland, "wayland-0"}, {kQt, "wayland"}}, {}, ""},
    {"TestsRunOffscreen", {{kX, ":0"}, {kQt, "offscreen"}}, {}, ""},
    {"EmptyVariableIsNoChoice", {{kX, ":0"}, {kQt, ""}}, {}, "xcb"},
    {"PlatformArgument", {{kX, ":0"}}, {"-platform", "wayland"}, ""},
    {"DoubleDashArgument", {{kX, ":0"}}, {"--self-check", "--platform", "offscreen"}, ""},
    // Qt ignores a last "-platform" with no name after it.
    {"TrailingPlatformWithoutName", {{kX, ":0"}}, {"-platform"}, "xcb"},
    {"SimilarOptionIsNotPlatform", {{kX, ":0"}}, {"-platformx", "wayland"}, "xcb"},
};

class WindowSystemChoiceTable : public testing::TestWithParam<Case> {};

TEST_P(WindowSystemChoiceTable, ChoosesAndHandsTheChoiceToQt) {
    const Case& c = GetParam();
    Choice choice(c);
    EXPECT_EQ(choice->platform(), c.expected);

    std::vector<std::string> expected{"lanchou"};
    // The expected list is the program name, then "-platform <choice>" only when a choice was
    // made, then the caller's arguments unchanged. For example, PlainX11 gives lanchou -platform
    // xcb.
    if (*c.expected) expected.insert(expected.end(), {"-platform", c.expected});
    expected.insert(expected.end(), c.arguments.begin(), c.arguments.end());
    EXPECT_EQ(choice.handedOn(), expected);
    // The handed-on argv must stay null-terminated.
    EXPECT_EQ(choice->argv()[choice->argc()], nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowSystemChoiceTable, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WindowSystemChoice, NoProgramNameNoChoice) {
    char* none[] = {nullptr};
    // With argc 0 there is no program name to place the option after, so nothing is chosen even
    // though the lookup reports a display.
    WindowSystemChoice choice([](const char*) { return ":0"; }, 0, none);
    EXPECT_EQ(choice.platform(), "");
    EXPECT_EQ(choice.argc(), 0);
    EXPECT_EQ(choice.argv()[0], nullptr);
}

}  // namespace
