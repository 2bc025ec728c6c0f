// The notification templates come over the network from the configuration service. Any body must
// be handled without a fault, and only an object whose "result" is 1 goes on to the Java side, as
// one compact, ASCII-only bridge message that reads back as JSON.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "GameHarness.h"
#include "engine/json/Json.h"
#include "services/NDKHelper.h"

using engine::Value;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_game::setUp("notification_templates");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    fuzz_game::http()->clearAnswers();
    fuzz_game::http()->clearRequests();
    fuzz_game::http()->respond(BuildSettings::getInstance()->getConfigServiceUrl(),
                               engine::network::FakeHttpTransport::Answer::status(200, body));
    fuzz_game::peer().sent.clear();
    ServerData::getInstance()->hitServer(ServerData::kNotificationTemplates, "");
    fuzz_game::runFrames(2);

    Value parsed;
    bool resultOne = false;
    if (engine::json::parse(body, parsed) && parsed.getType() == Value::Type::MAP) {
        auto result = parsed.asValueMap().find("result");
        resultOne = result != parsed.asValueMap().end() &&
                    (result->second.getType() == Value::Type::INTEGER ||
                     result->second.getType() == Value::Type::DOUBLE) &&
                    result->second.asDouble() == 1.0;
    }
    int forwarded = 0;
    for (const fuzz_game::KeepingPeer::Call& call : fuzz_game::peer().sent) {
        if (call.method != NDKHelper::kReceiveMethod) continue;
        Value message;
        if (!engine::json::parse(call.text, message) || message.getType() != Value::Type::MAP) std::abort();
        for (unsigned char c : call.text)
            if (c >= 0x80) std::abort();
        auto name = message.asValueMap().find(NDKHelper::kNameKey);
        if (name != message.asValueMap().end() && name->second == Value("serverNoificationMessage"))
            ++forwarded;
    }
    if (forwarded != (resultOne ? 1 : 0)) std::abort();
    return 0;
}
