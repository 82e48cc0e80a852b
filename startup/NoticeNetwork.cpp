/*
 * instance() returns the network installed by setInstance, or else the program's static
 * PolicyNoticeNetwork.
 */
#include "startup/NoticeNetwork.h"

#include "platform/Replaceable.h"
#include "startup/PolicyNoticeNetwork.h"

namespace lanchou::startup {

NoticeNetwork& NoticeNetwork::instance() {
    static PolicyNoticeNetwork policy;
    return platform::Replaceable<NoticeNetwork>::orReal(policy);
}

void NoticeNetwork::setInstance(NoticeNetwork* network) {
    platform::Replaceable<NoticeNetwork>::replace(network);
}

}  // namespace lanchou::startup
