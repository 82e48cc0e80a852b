#include "platform/OrdinaryFiles.h"

#include "platform/SystemOrdinaryFiles.h"

namespace lanchou::platform {

namespace {
OrdinaryFiles*& current() {
    static OrdinaryFiles* files = nullptr;
    return files;
}
}  // namespace

OrdinaryFiles& OrdinaryFiles::instance() {
    static SystemOrdinaryFiles system;
    return current() ? *current() : system;
}

void OrdinaryFiles::setInstance(OrdinaryFiles* files) { current() = files; }

}  // namespace lanchou::platform
