#pragma once

#include "platform/Clock.h"

namespace lanchou::platform {

// The system's local time.
class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

}  // namespace lanchou::platform
