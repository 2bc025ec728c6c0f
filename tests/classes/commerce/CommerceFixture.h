#pragma once
#include <string>
#include <vector>

#include "../menus/MenuSceneFixture.h"
#include "commerce/BlackjackMarket.h"
#include "commerce/BuyPageTags.h"
#include "commerce/IAPHandler.h"
#include "commerce/ReceiptVerification.h"
#include "commerce/ZRVDeal.h"
#include "common/StoredKeys.h"
#include "engine/base/Log.h"
#include "engine/nodes/Label.h"
#include "menus/Lobby.h"

// The other side of the bridge keeping every message as sent (name and parameters).
class FullMessageRecorder : public NativePeer {
public:
    bool callStaticStringMethod(const std::string&, const std::string& method,
                                const std::string& text) override {
        if (method != NDKHelper::kReceiveMethod) return true;
        engine::Value message;
        if (engine::json::parse(text, message) && message.getType() == engine::Value::Type::MAP)
            messages.push_back(message);
        return true;
    }
    // The parameters of the last message of that name (null when none was sent).
    engine::Value last(const std::string& name) const {
        for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
            const engine::ValueMap& map = it->asValueMap();
            auto found = map.find(NDKHelper::kNameKey);
            if (found == map.end() || found->second.asString() != name) continue;
            auto params = map.find(NDKHelper::kParamsKey);
            return params == map.end() ? engine::Value(engine::ValueMap()) : params->second;
        }
        return engine::Value();
    }
    int count(const std::string& name) const {
        int n = 0;
        for (const engine::Value& message : messages) {
            auto found = message.asValueMap().find(NDKHelper::kNameKey);
            if (found != message.asValueMap().end() && found->second.asString() == name) ++n;
        }
        return n;
    }
    std::vector<engine::Value> messages;
};

// The store, the purchase and the deal on the headless director: the lobby (or the table) of the
// real game, services on https addresses answered by the fake transport (the probe answers), the
// desktop store played by the test: it writes the stored keys a store writes and delivers the
// callbacks over the bridge.
class CommerceFixture : public MenuSceneFixture {
protected:
    static constexpr const char* kAnalytics = "https://analytics.test";
    static constexpr const char* kConfig = "https://config.test";
    static constexpr const char* kProbe = "https://config.test/probe";
    static constexpr const char* kToken = "SECRET-TOKEN-1";

    void SetUp() override {
        MenuSceneFixture::SetUp();
        std::string error;
        ASSERT_TRUE(BuildSettings::getInstance()->loadFromText(settingsText(kAnalytics, kConfig), error))
            << error;
        NativePeer::install(&peer);
        http->respond(kProbe, engine::network::FakeHttpTransport::Answer::status(200, "ok"));
        engine::logging::setSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        engine::logging::setSink(nullptr);
        MenuSceneFixture::TearDown();
    }

    static std::string settingsText(const std::string& analytics, const std::string& config) {
        return std::string(R"({"config_service_url": ")") + config + R"(", "analytics_service_url": ")" +
               analytics +
               R"(", "maker_app_id": "7", "store_app_id": "cardoria-desktop", "app_name": "Cardoria",
                  "bundle_id": "org.cardoria.blackjack", "security_token": ")" +
               kToken + R"(", "reachability_probe_url": ")" + kProbe + R"(",
                  "web_site": "https://cardoria.example", "google_play_base_url": "https://play.google.com",
                  "main_activity_class": "org/cardoria/blackjack/AppActivity", "ad_app_id": "a",
                  "ad_app_signature": "b"})";
    }

    Lobby* openLobby() {
        openScene(kSceneLobby);
        runFrame();
        return dynamic_cast<Lobby*>(runningScene()->getChildByTag(Lobby::kTag));
    }
    // The store layer open on the running screen, or nullptr.
    static BlackjackMarket* openStore() {
        return dynamic_cast<BlackjackMarket*>(find(runningScene(), [](engine::Node* node) {
            return dynamic_cast<BlackjackMarket*>(node) != nullptr;
        }));
    }
    // The buy button of a pack in the open store.
    static engine::Node* buyButton(int pack) {
        BlackjackMarket* store = openStore();
        if (!store) return nullptr;
        return find(store, [pack](engine::Node* node) {
            return node->getTag() == pack && node->getImageName() == "iapbuybutton.png";
        });
    }
    static engine::Node* loader() { return runningScene()->getChildByTag(IAPHandler::kLoaderTag); }
    static std::string loaderText() {
        engine::Node* node = loader();
        auto* label =
            node ? dynamic_cast<engine::Label*>(node->getChildByTag(IAPHandler::kLoaderTag)) : nullptr;
        return label ? label->getText() : std::string();
    }

    // What the store of the Java side leaves for a receipt check.
    static void storeWrites(const std::string& type) {
        PurchaseKeys::kAppStoreType.write(type);
        PurchaseKeys::kTransactionId.write("T-100");
        PurchaseKeys::kSignature.write("SIG-100");
        PurchaseKeys::kUserId.write("user-100");
    }
    // The store sold the product: "ReceiptVerificationCB" with the receipt, over the bridge.
    void storeSold(const std::string& receipt) {
        ASSERT_TRUE(NDKHelper::receiveMessage(R"({"calling_method_name":"ReceiptVerificationCB",)"
                                              R"("calling_method_params":{"receipt":")" +
                                              receipt + R"("}})"));
        runFrame();
    }
    void answerFirst(engine::network::FakeHttpTransport::Answer answer) {
        http->respond(std::string(kAnalytics) + receipt_verification::kFirstPath, std::move(answer));
    }
    void answerSecond(engine::network::FakeHttpTransport::Answer answer) {
        http->respond(std::string(kConfig) + receipt_verification::kSecondPath, std::move(answer));
    }
    // Verification posts sent so far (first and second endpoints).
    std::vector<engine::network::FakeHttpTransport::Recorded> verificationPosts() const {
        std::vector<engine::network::FakeHttpTransport::Recorded> posts;
        for (const auto& request : http->requests())
            if (request.url.find("verify_receipt") != std::string::npos) posts.push_back(request);
        return posts;
    }
    bool logged(const std::string& part) const {
        for (const std::string& line : logLines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    static std::vector<engine::Device::MessageBoxCall> messageBoxes() {
        return engine::Device::recordedMessageBoxes();
    }
    static uint64_t balance() { return DataModel::sharedDataModel()->getUserTotalAmount(); }

    FullMessageRecorder peer;
    std::vector<std::string> logLines;
};
