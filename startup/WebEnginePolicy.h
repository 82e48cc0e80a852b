#pragma once

#include <string>
#include <string_view>

namespace lanchou::startup {

// Decides how the embedded web engine may run. Chromium refuses to start as
// root with its sandbox on and takes the whole process down, so for root the
// sandbox goes off; without a sandbox nothing from the network is shown.
class WebEnginePolicy {
public:
    struct Situation {
        bool runningAsRoot = false;
        // The Qt platform plug-in the program will use ("xcb", "offscreen"...).
        std::string_view platform;
        // What the environment already asks of Chromium and of Qt.
        std::string_view chromiumFlags;
        bool sandboxDisabledByEnvironment = false;
    };

    static WebEnginePolicy decide(const Situation& situation);

    bool disableSandbox() const { return disableSandbox_; }
    // Remote pages are shown only while the sandbox is on.
    bool mayGoOnline() const { return mayGoOnline_; }
    // The complete flag line to hand to Chromium.
    const std::string& chromiumFlags() const { return chromiumFlags_; }

    // Whether a request or navigation with this URL scheme may go ahead.
    // Bundled content (qrc, data, about, blob) always may; https only online.
    static bool mayLoad(std::string_view scheme, bool online);

private:
    bool disableSandbox_ = false;
    bool mayGoOnline_ = true;
    std::string chromiumFlags_;
};

}  // namespace lanchou::startup
