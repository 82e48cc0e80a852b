#include "platform/Clock.h"

namespace lanchou::platform {

namespace {
QDateTime& fixed() {
    static QDateTime when;
    return when;
}
}  // namespace

QDateTime Clock::now() { return fixed().isValid() ? fixed() : QDateTime::currentDateTime(); }
void Clock::setFixedNow(const QDateTime& when) { fixed() = when; }

}  // namespace lanchou::platform
