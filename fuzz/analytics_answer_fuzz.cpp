// The analytics service's answer reaches the game through the Java side as the parameters of
// "reciveAnalyticsRequestResponse". Whatever they hold, the arrears waiting to be collected are
// only ever replaced by an acceptable "bonus_coins" (1 up to the int range); anything else leaves
// them as they were.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "GameHarness.h"
#include "engine/json/Json.h"
#include "services/NDKHelper.h"

using engine::Value;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_game::setUp("analytics_answer");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string params(reinterpret_cast<const char*>(data), size);
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setIntegerForKey("arear_coins", 77);
    const std::string text = std::string(R"({"calling_method_name":"reciveAnalyticsRequestResponse",)") +
                             R"("calling_method_params":)" + params + "}";
    NDKHelper::receiveMessage(text);
    fuzz_game::runFrames(2);

    // What the handler was given: the parameters of the message as a whole (the input may well
    // close the message early or name other members).
    int expected = 77;
    Value message;
    if (text.find('\0') == std::string::npos && engine::json::parse(text, message) &&
        message.getType() == Value::Type::MAP) {
        const engine::ValueMap& members = message.asValueMap();
        auto name = members.find(NDKHelper::kNameKey);
        auto found = members.find(NDKHelper::kParamsKey);
        if (name != members.end() && name->second == Value("reciveAnalyticsRequestResponse") &&
            found != members.end() && found->second.getType() == Value::Type::MAP) {
            auto bonus = found->second.asValueMap().find("bonus_coins");
            uint64_t coins = 0;
            if (bonus != found->second.asValueMap().end() &&
                NDKManager::isAcceptableGrant(bonus->second, coins))
                expected = int(coins);
        }
    }
    if (store->getIntegerForKey("arear_coins", -1) != expected) std::abort();
    engine::Director::getInstance()->getRunningScene()->removeAllChildren();
    return 0;
}
