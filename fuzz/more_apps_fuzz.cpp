// The more-apps list comes over the network from the configuration service and builds a popup of
// rows. Any body must build without a fault: a body that is not a JSON list shows the player a
// message and no rows; one row per object otherwise; and a download tap opens nothing but the store's
// details page, with the app's link encoded as one query value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "GameHarness.h"
#include "engine/base/RefPtr.h"
#include "engine/json/Json.h"
#include "menus/MoreAppPop.h"

using engine::Value;

namespace {
bool isEncodedQueryValue(const std::string& text) {
    for (char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~' || c == '%';
        if (!plain) return false;
    }
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_game::setUp("more_apps");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    fuzz_game::http()->clearAnswers();
    fuzz_game::http()->clearRequests();
    fuzz_game::http()->respond(MoreAppPop::requestUrl(),
                               engine::network::FakeHttpTransport::Answer::status(200, body));
    engine::Device::clearRecorded();

    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    MoreAppPop* popup = MoreAppPop::create();
    if (popup == nullptr) std::abort();
    scene->addChild(popup, 200);
    fuzz_game::runFrames(3);

    Value parsed;
    int objects = -1;
    if (!body.empty() && engine::json::parse(body, parsed) && parsed.getType() == Value::Type::VECTOR) {
        objects = 0;
        for (const Value& app : parsed.asValueVector()) objects += app.getType() == Value::Type::MAP;
    }
    if (objects < 0) {
        if (popup->getAppRowCount() != 0 || engine::Device::recordedMessageBoxes().empty()) std::abort();
        popup->removePopUp();
    } else {
        if (popup->getAppRowCount() != objects) std::abort();
        engine::RefPtr<engine::Node> first(engine::Node::create());
        first->setTag(0);
        popup->moreAppsmenuCB(first.get());  // the popup closes itself
    }
    const std::string page = BuildSettings::getInstance()->getGooglePlayBaseUrl() + "/store/apps/details?id=";
    for (const std::string& url : engine::Device::recordedURLs()) {
        if (url.compare(0, page.size(), page) != 0 || !isEncodedQueryValue(url.substr(page.size())))
            std::abort();
    }
    fuzz_game::runFrames(1);
    scene->removeAllChildren();
    return 0;
}
