#pragma once

#include <QDateTime>

#include "platform/Clock.h"

// A clock that stays at one time. Installed for as long as it lives.
class FixedClock : public lanchou::platform::Clock {
public:
    explicit FixedClock(const QDateTime& when) : when_(when), previous_(&instance()) {
        setInstance(this);
    }
    ~FixedClock() override { setInstance(previous_); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

    QDateTime now() const override { return when_; }

private:
    QDateTime when_;
    Clock* previous_;
};
