#pragma once

#include "startup/NoticeNetwork.h"

// The notice goes online, or stays offline, as the test says. Installed for
// as long as it lives.
class FixedNoticeNetwork : public lanchou::startup::NoticeNetwork {
public:
    explicit FixedNoticeNetwork(bool online) : online_(online), previous_(&instance()) {
        setInstance(this);
    }
    ~FixedNoticeNetwork() override { setInstance(previous_); }
    FixedNoticeNetwork(const FixedNoticeNetwork&) = delete;
    FixedNoticeNetwork& operator=(const FixedNoticeNetwork&) = delete;

    bool mayGoOnline() const override { return online_; }

private:
    bool online_;
    NoticeNetwork* previous_;
};
