#pragma once
#include <string>
#include <utility>
#include <vector>

#include "app/GameManager.h"
#include "engine/director/Director.h"
#include "engine/json/Json.h"
#include "engine/nodes/Scene.h"
#include "player/BonusTimer.h"
#include "player/DataModel.h"
#include "player/UserDefaultsClass.h"
#include "services/NDKHelper.h"
#include "services/NDKManager.h"
#include "services/NativePeer.h"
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
        NativePeer::install(&peer);
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        runFrames(1);
    }
    void TearDown() override {
        HeadlessFixture::TearDown();
        NativePeer::install(nullptr);
    }
    void destroyGameSingletons() override {
        NDKManager::destroyInstance();
        DataModel::destroyInstance();
        UserDefaultsClass::destroyInstance();
        BonusTimer::destroyInstance();
        GameManager::destroyInstance();
    }

    RecordingPeer peer;
    engine::Scene* scene = nullptr;
};
