#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "common/BuildSettings.h"
#include "common/GameManager.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/json/Json.h"
#include "engine/network/FakeHttpTransport.h"
#include "engine/network/HttpClient.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Device.h"
#include "engine/resources/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "player/BonusTimer.h"
#include "player/DataModel.h"
#include "player/UserDefaultsClass.h"
#include "services/AppAnalyticsHandler.h"
#include "services/NDKHelper.h"
#include "services/NDKManager.h"
#include "services/NativePeer.h"
#include "services/ServerData.h"
#include "support/HeadlessFixture.h"

// The other side of the bridge, keeping the names of the messages the game sends.
class MessageRecorder : public NativePeer {
public:
    bool callStaticStringMethod(const std::string&, const std::string& method,
                                const std::string& text) override {
        if (method != NDKHelper::kReceiveMethod) return true;
        engine::Value message;
        if (engine::json::parse(text, message) && message.getType() == engine::Value::Type::MAP) {
            const engine::ValueMap& map = message.asValueMap();
            auto name = map.find("calling_method_name");
            // The profile asks for the device description when it is created; that is not the menus' doing.
            if (name != map.end() && name->second.asString() != "getAnalyticsEvents")
                messages.push_back(name->second.asString());
        }
        return true;
    }
    std::vector<std::string> messages;
};

// The menus on the headless director with the game's generated content and search paths, the build
// settings of the desktop game, HTTP through a fake transport, and the wall clock at a fixed time.
class MenuSceneFixture : public HeadlessFixture {
protected:
    // 2024-03-05 10:00:00 UTC.
    static constexpr int64_t kStartTime = 1709632800;

    void SetUp() override {
        HeadlessFixture::SetUp();
        GameApp::registerGameParts();
        engine::FileUtils::getInstance()->setSearchPaths(GameApp::resourceSearchPaths());
        engine::Clock::instance().setWallTime(static_cast<double>(kStartTime));
        engine::random::seed(7);
        engine::Device::clearRecorded();
        std::string error;
        ASSERT_TRUE(BuildSettings::getInstance()->loadFromText(kSettings, error)) << error;
        auto transport = std::make_unique<engine::network::FakeHttpTransport>();
        http = transport.get();
        engine::network::HttpClient::getInstance()->setTransport(std::move(transport));
        NativePeer::install(&bridge);
        // The bridge node: notification node of the director and the task banners' presenter.
        NDKManager::getInstance();
    }

    // The game's singletons, the build settings and the HTTP client end in the one shutdown.
    void TearDown() override {
        HeadlessFixture::TearDown();
        NativePeer::install(nullptr);
        engine::Device::clearRecorded();
    }

    static engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
    static engine::Director* director() { return engine::Director::getInstance(); }
    static engine::Scene* runningScene() { return director()->getRunningScene(); }

    // Switches scenes as the game does and lets the new scene enter.
    static void openScene(int type) {
        GameManager::sharedGameManager()->runScene(type);
        runFrame();
    }
    static void runFrame() { director()->mainLoop(1.0f / 60.0f); }

    static void touchDown(const engine::Vec2& point) {
        director()->getEventDispatcher()->dispatchTouch(engine::TouchPhase::BEGAN, point);
    }
    static void touchUp(const engine::Vec2& point) {
        director()->getEventDispatcher()->dispatchTouch(engine::TouchPhase::ENDED, point);
    }
    // Touch down and up at the centre of the node, then one frame.
    static void tap(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        touchDown(centreOf(node));
        touchUp(centreOf(node));
        runFrame();
    }
    static void backKey() {
        engine::EventDispatcher* events = director()->getEventDispatcher();
        events->dispatchKey(engine::EventKeyboard::KeyCode::KEY_BACK, true);
        events->dispatchKey(engine::EventKeyboard::KeyCode::KEY_BACK, false);
        runFrame();
    }

    // The menus look for what a player sees: visible nodes under visible parents.
    static engine::Node* find(engine::Node* root, const std::function<bool(engine::Node*)>& test) {
        return HeadlessFixture::find(root, test, Search::VisibleNodes);
    }
    static engine::Node* findTag(engine::Node* root, int tag) {
        return HeadlessFixture::findTag(root, tag, Search::VisibleNodes);
    }
    static engine::Node* findText(engine::Node* root, const std::string& text) {
        return HeadlessFixture::findText(root, text, Search::VisibleNodes);
    }
    static engine::Node* findImage(engine::Node* root, const std::string& image) {
        return HeadlessFixture::findImage(root, image, Search::VisibleNodes);
    }

    size_t soundsPlayed(const std::string& file) const { return audio()->count("playEffect", file); }

    // Sent bridge messages, by name.
    const std::vector<std::string>& sentMessages() const { return bridge.messages; }
    // The task banner on the bridge node.
    static engine::Node* taskBanner() {
        return NDKManager::getInstance()->getChildByTag(NDKManager::kTaskBannerTag);
    }

    engine::network::FakeHttpTransport* http = nullptr;
    MessageRecorder bridge;

private:
    static constexpr const char* kSettings = R"({
  "config_service_url": "http://config.test",
  "analytics_service_url": "http://analytics.test",
  "maker_app_id": "maker app&id=1",
  "store_app_id": "cardoria-desktop",
  "app_name": "Cardoria",
  "bundle_id": "org.cardoria.blackjack",
  "security_token": "OFFLINE-TOKEN1",
  "reachability_probe_url": "http://config.test/probe",
  "web_site": "https://cardoria.example",
  "google_play_base_url": "https://play.google.com",
  "main_activity_class": "org/cardoria/blackjack/AppActivity",
  "ad_app_id": "offline-ad-app-id",
  "ad_app_signature": "offline-ad-app-signature"
})";
};
