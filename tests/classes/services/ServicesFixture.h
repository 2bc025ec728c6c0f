#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/GameApp.h"
#include "commerce/ZRVDeal.h"
#include "common/BuildSettings.h"
#include "common/GameManager.h"
#include "engine/director/Director.h"
#include "engine/json/Json.h"
#include "engine/network/FakeHttpTransport.h"
#include "engine/network/HttpClient.h"
#include "engine/nodes/Scene.h"
#include "player/BonusTimer.h"
#include "player/DataModel.h"
#include "player/UserDefaultsClass.h"
#include "services/AppAnalyticsHandler.h"
#include "services/NDKHelper.h"
#include "services/NDKManager.h"
#include "services/NativePeer.h"
#include "services/ServerData.h"
#include "support/HeadlessFixture.h"

// The Java side as the tests see it: every call is kept; methods can be made to go missing.
class RecordingPeer : public NativePeer {
public:
    struct Call {
        std::string classPath, method, text;
    };
    bool callStaticStringMethod(const std::string& classPath, const std::string& method,
                                const std::string& text) override {
        if (missingMethods) return false;
        calls.push_back({classPath, method, text});
        return true;
    }
    // The parsed messages sent to the bridge class, in order.
    std::vector<engine::Value> bridgeMessages() const {
        std::vector<engine::Value> messages;
        for (const Call& call : calls) {
            if (call.method != NDKHelper::kReceiveMethod) continue;
            engine::Value message;
            engine::json::parse(call.text, message);
            messages.push_back(message);
        }
        return messages;
    }
    std::vector<Call> calls;
    bool missingMethods = false;
};

// Bridge and service tests: the headless director with a running scene, a recording peer and the
// service singletons destroyed before the engine goes down.
class ServicesFixture : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        GameApp::registerGameParts();
        NativePeer::install(&peer);
        std::string error;
        ASSERT_TRUE(BuildSettings::getInstance()->loadFromFile(
            CARDORIA_SOURCE_DIR "/config/cardoria.settings", error))
            << error;
        auto transport = std::make_unique<engine::network::FakeHttpTransport>();
        http = transport.get();
        engine::network::HttpClient::getInstance()->setTransport(std::move(transport));
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        runFrames(1);
    }
    void TearDown() override {
        HeadlessFixture::TearDown();  // the game's singletons, the HTTP client and the build settings too
        NativePeer::install(nullptr);
    }

    // Runs frames until every HTTP answer reached its callback (a few frames at most).
    void deliverHttp() {
        for (int frame = 0; frame < 100 && engine::network::HttpClient::getInstance()->pendingCount() > 0;
             ++frame)
            runFrames(1);
    }
    // The analytics records handed to the Java side, parsed.
    std::vector<engine::Value> postedRecords() const {
        std::vector<engine::Value> records;
        for (const RecordingPeer::Call& call : peer.calls) {
            if (call.method != "postAnalyticsData") continue;
            engine::Value record;
            engine::json::parse(call.text, record);
            records.push_back(record);
        }
        return records;
    }

    RecordingPeer peer;
    engine::network::FakeHttpTransport* http = nullptr;
    engine::Scene* scene = nullptr;
};
