/*
 * Hands out the file checker: the system's by default, or whatever a test installed in its place.
 */
#include "platform/OrdinaryFiles.h"

#include "platform/Replaceable.h"
#include "platform/SystemOrdinaryFiles.h"

namespace lanchou::platform {

OrdinaryFiles& OrdinaryFiles::instance() {
    static SystemOrdinaryFiles system;
    return Replaceable<OrdinaryFiles>::orReal(system);
}

void OrdinaryFiles::setInstance(OrdinaryFiles* files) {
    Replaceable<OrdinaryFiles>::replace(files);
}

}  // namespace lanchou::platform
