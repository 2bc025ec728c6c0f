// Bridge messages come from the Java side, which passes on what stores, Facebook and the device
// hand it. Any text through the bridge's entry point must be handled on the main loop without a
// fault; a message holding a NUL is refused; and no message but a grant changes the balance: a
// grant ("assignrFromNative") adds exactly its acceptable "Rewards", nothing else adds or takes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "GameHarness.h"
#include "engine/json/Json.h"
#include "services/NDKHelper.h"

using engine::Value;

namespace {
// The coins the message may add: its acceptable grant, or 0.
uint64_t grantOf(const std::string& text) {
    Value message;
    if (!engine::json::parse(text, message) || message.getType() != Value::Type::MAP) return 0;
    const engine::ValueMap& members = message.asValueMap();
    auto name = members.find(NDKHelper::kNameKey);
    auto params = members.find(NDKHelper::kParamsKey);
    if (name == members.end() || name->second.getType() != Value::Type::STRING ||
        name->second.asString() != "assignrFromNative" || params == members.end() ||
        params->second.getType() != Value::Type::MAP)
        return 0;
    auto rewards = params->second.asValueMap().find("Rewards");
    uint64_t coins = 0;
    if (rewards == params->second.asValueMap().end() ||
        !NDKManager::isAcceptableGrant(rewards->second, coins))
        return 0;
    return coins;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_game::setUp("bridge_message");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    DataModel* model = DataModel::sharedDataModel();
    const uint64_t before = model->getUserTotalAmount();
    const bool holdsNul = text.find('\0') != std::string::npos;
    const bool accepted = NDKHelper::receiveMessage(text);
    if (holdsNul && accepted) std::abort();
    // The way the Java side's threads hand text in: cut at a NUL, parsed on the next frame.
    if (!holdsNul) NDKHelper::postMessageFromNative(text.c_str());
    // Handlers run in the next update; a friends list rebuilds after 0.5 s.
    fuzz_game::runFrames(40);
    const uint64_t expected = holdsNul ? before : before + 2 * grantOf(text);
    if (model->getUserTotalAmount() != expected) std::abort();
    // The arrears popup and any other popup on the scene go, so inputs do not pile them up.
    engine::Director::getInstance()->getRunningScene()->removeAllChildren();
    fuzz_game::peer().sent.clear();
    return 0;
}
