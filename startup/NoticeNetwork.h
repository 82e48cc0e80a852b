#pragma once

namespace lanchou::startup {

// Whether the update notice may load its page from the network. Tests
// install their own answer with setInstance().
class NoticeNetwork {
public:
    virtual ~NoticeNetwork() = default;

    virtual bool mayGoOnline() const = 0;

    static NoticeNetwork& instance();
    static void setInstance(NoticeNetwork* network);  // nullptr: back to the program's own
};

}  // namespace lanchou::startup
