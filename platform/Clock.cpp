/*
 * Gives out the clock set through setInstance(), or else one SystemClock built on first use.
 */
#include "platform/Clock.h"

#include "platform/Replaceable.h"
#include "platform/SystemClock.h"

namespace lanchou::platform {

Clock& Clock::instance() {
    static SystemClock system;
    return Replaceable<Clock>::orReal(system);
}

void Clock::setInstance(Clock* clock) { Replaceable<Clock>::replace(clock); }

}  // namespace lanchou::platform
