/*
 * Serves the operating system's registry, or a test's replacement once setInstance() has put one
 * in.
 */
#include "platform/Registry.h"
#include "platform/Replaceable.h"

namespace lanchou::platform {

Registry& Registry::instance() {
    static SystemRegistry system;
    return Replaceable<Registry>::orReal(system);
}

void Registry::setInstance(Registry* registry) { Replaceable<Registry>::replace(registry); }

}  // namespace lanchou::platform
