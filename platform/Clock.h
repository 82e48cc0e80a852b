#pragma once

#include <QDateTime>

namespace lanchou::platform {

// "Now" for the program. Tests install a clock of their own with
// setInstance().
class Clock {
public:
    virtual ~Clock() = default;

    virtual QDateTime now() const = 0;

    static Clock& instance();
    static void setInstance(Clock* clock);  // nullptr: back to the system's
};

}  // namespace lanchou::platform
