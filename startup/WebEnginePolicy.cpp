/*
 * Turns a Situation into a WebEnginePolicy: whether the sandbox goes off, whether remote pages may
 * be shown, and the flag line for Chromium. mayLoad later applies the online decision to each URL
 * scheme a page asks for. Flags from the environment are split into words, the program's own flags
 * are added only when missing, and the words are joined again with single spaces.
 */
#include "startup/WebEnginePolicy.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <vector>

namespace lanchou::startup {

namespace {

// Splits on any whitespace, so runs of blanks and an empty string give no empty words: "  --a
// --b " gives two flags.
std::vector<std::string> splitFlags(std::string_view flags) {
    std::vector<std::string> out;
    std::istringstream in{std::string(flags)};
    std::string word;
    while (in >> word) out.push_back(word);
    return out;
}

// "--disable-gpu" matches "--disable-gpu" and "--disable-gpu=..." only.
bool hasFlag(const std::vector<std::string>& flags, std::string_view name) {
    return std::any_of(flags.begin(), flags.end(), [name](const std::string& f) {
        // The '=' test keeps a longer flag with the same start, such as
        // "--disable-gpu-compositing", from counting as "--disable-gpu".
        return f == name || (f.size() > name.size() && f.compare(0, name.size(), name) == 0 &&
                             f[name.size()] == '=');
    });
}

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

WebEnginePolicy WebEnginePolicy::decide(const Situation& situation) {
    WebEnginePolicy policy;
    std::vector<std::string> flags = splitFlags(situation.chromiumFlags);

    // Only root makes this policy turn the sandbox off; a sandbox already off by environment or by
    // --no-sandbox still takes the program offline, so QTWEBENGINE_DISABLE_SANDBOX=1 as an
    // ordinary user gives disableSandbox false and mayGoOnline false.
    policy.disableSandbox_ = situation.runningAsRoot;
    const bool sandboxOff = situation.runningAsRoot || situation.sandboxDisabledByEnvironment ||
                            hasFlag(flags, "--no-sandbox");
    policy.mayGoOnline_ = !sandboxOff;

    // The program never wants Chromium's own background traffic.
    if (!hasFlag(flags, "--disable-background-networking"))
        flags.emplace_back("--disable-background-networking");
    // Without a display there is no GPU to talk to; Chromium otherwise keeps
    // retrying its GPU process.
    const std::string platform = lower(situation.platform);
    // rfind(x, 0) == 0 is a prefix test on the lowercased name, so "Offscreen" and "minimalegl"
    // both count as headless.
    const bool headless = platform.rfind("offscreen", 0) == 0 || platform.rfind("minimal", 0) == 0;
    if (headless && !hasFlag(flags, "--disable-gpu")) flags.emplace_back("--disable-gpu");

    for (const std::string& f : flags) {
        if (!policy.chromiumFlags_.empty()) policy.chromiumFlags_ += ' ';
        policy.chromiumFlags_ += f;
    }
    return policy;
}

bool WebEnginePolicy::mayLoad(std::string_view scheme, bool online) {
    // The scheme is compared without regard to case: "HTTPS" passes when online, while "http" and
    // "file" never pass.
    const std::string s = lower(scheme);
    if (s == "qrc" || s == "data" || s == "about" || s == "blob") return true;
    return online && s == "https";
}

}  // namespace lanchou::startup
