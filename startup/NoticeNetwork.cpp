#include "startup/NoticeNetwork.h"

#include "startup/PolicyNoticeNetwork.h"

namespace lanchou::startup {

namespace {
NoticeNetwork*& current() {
    static NoticeNetwork* network = nullptr;
    return network;
}
}  // namespace

NoticeNetwork& NoticeNetwork::instance() {
    static PolicyNoticeNetwork policy;
    return current() ? *current() : policy;
}

void NoticeNetwork::setInstance(NoticeNetwork* network) { current() = network; }

}  // namespace lanchou::startup
