#include "platform/Registry.h"

namespace lanchou {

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

}  // namespace lanchou
