#pragma once

#include <QDateTime>

namespace lanchou::platform {

// "Now" for the program; tests fix it.
class Clock {
public:
    static QDateTime now();
    static void setFixedNow(const QDateTime& when);  // an invalid time restores the real clock
};

}  // namespace lanchou::platform
