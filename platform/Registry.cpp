#include "platform/Registry.h"

namespace lanchou::platform {

namespace {
Registry*& current() {
    static Registry* registry = nullptr;
    return registry;
}
}  // namespace

Registry& Registry::instance() {
    static SystemRegistry system;
    return current() ? *current() : system;
}

void Registry::setInstance(Registry* registry) { current() = registry; }

}  // namespace lanchou::platform
