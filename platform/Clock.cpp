#include "platform/Clock.h"

#include "platform/SystemClock.h"

namespace lanchou::platform {

namespace {
Clock*& current() {
    static Clock* clock = nullptr;
    return clock;
}
}  // namespace

Clock& Clock::instance() {
    static SystemClock system;
    return current() ? *current() : system;
}

void Clock::setInstance(Clock* clock) { current() = clock; }

}  // namespace lanchou::platform
