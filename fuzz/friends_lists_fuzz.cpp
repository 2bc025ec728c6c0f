// The friends lists come from Facebook through the Java side: the friends to invite
// ("receiveFacebookFriends") and the requests the friends answered ("UserFacebookFriendsList").
// The first byte of an input picks the message, the rest are its parameters. Whatever they hold,
// nothing is paid on arrival, and only a request this device sent (listed in "previous_RequestIds")
// and not rewarded before can count as accepted, once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "GameHarness.h"
#include "services/NDKHelper.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_game::setUp("friends_lists");
    engine::UserDefault::getInstance()->setStringForKey("previous_RequestIds", "101,102,abc,\xC3\xA9,");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const char* name = (data[0] & 1) ? "UserFacebookFriendsList" : "receiveFacebookFriends";
    const std::string params(reinterpret_cast<const char*>(data) + 1, size - 1);
    NDKManager* bridge = NDKManager::getInstance();
    bridge->getAcceptedInvites().clear();
    const uint64_t balance = DataModel::sharedDataModel()->getUserTotalAmount();
    NDKHelper::receiveMessage(std::string(R"({"calling_method_name":")") + name +
                              R"(","calling_method_params":)" + params + "}");
    fuzz_game::runFrames(40);

    if (DataModel::sharedDataModel()->getUserTotalAmount() != balance) std::abort();
    std::set<std::string> seen;
    for (const AcceptedInvites::Request& request : bridge->getAcceptedInvites().getRequests()) {
        if (!NDKManager::idListContains("101,102,abc,\xC3\xA9,", request.id)) std::abort();
        if (!seen.insert(request.id).second) std::abort();
    }
    return 0;
}
