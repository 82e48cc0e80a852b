#pragma once

namespace lanchou::platform {

// Where a service's instance() finds what a test put in its place with
// setInstance(). Only the service's own source file uses it, so that each
// service has one replacement slot however the libraries are linked.
template <class Service>
class Replaceable {
public:
    // The replacement a test set, else the real service.
    static Service& orReal(Service& real) { return slot() ? *slot() : real; }
    // nullptr brings the real service back.
    static void replace(Service* replacement) { slot() = replacement; }

private:
    static Service*& slot() {
        static Service* replacement = nullptr;
        return replacement;
    }
};

}  // namespace lanchou::platform
