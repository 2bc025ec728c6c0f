#include "common/GameShutdown.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/GameApp.h"
#include "classes/app/AppFixture.h"
#include "common/GameManager.h"
#include "engine/app/Shutdown.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/ui/Button.h"
#include "services/ZRVChartBoostHandler.h"
#include "table/BlackJackUserHand.h"
#include "table/GameScene.h"
#include "table/UserHand.h"

namespace {

std::vector<std::string> g_ended;

template <GameShutdown::Step step>
void recordEnd() {
    g_ended.push_back(GameShutdown::nameOf(step));
}

// Threads of this process, from /proc.
int threadCount() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "Threads:") {
            int count = 0;
            status >> count;
            return count;
        }
        status.ignore(4096, '\n');
    }
    return -1;
}

// The steps join in the order the start-up creates the singletons (the bridge first, the sound
// front end last); the shutdown ends them in the game's exit order, before the steps of what sits
// under the game (joined earlier), and a teardown that brings back a singleton that went before
// it ends that one too.
TEST(GameShutdown, EndsTheSingletonsInTheExitOrderWhateverOrderTheyCameIn) {
    g_ended.clear();
    engine::addShutdownStep("DesktopNativePeer", [] { g_ended.push_back("DesktopNativePeer"); });
    using S = GameShutdown;
    S::join(S::NDKManager, &recordEnd<S::NDKManager>);
    S::join(S::BonusTimer, &recordEnd<S::BonusTimer>);
    S::join(S::UserDefaultsClass, &recordEnd<S::UserDefaultsClass>);
    S::join(S::ServerData, &recordEnd<S::ServerData>);
    S::join(S::AppAnalyticsHandler, [] {
        g_ended.push_back("AppAnalyticsHandler");
        // A late write of the profile reopens the records.
        GameShutdown::join(GameShutdown::UserDefaultsClass, &recordEnd<GameShutdown::UserDefaultsClass>);
    });
    S::join(S::ZRVDeal, &recordEnd<S::ZRVDeal>);
    S::join(S::ZRVChartBoostHandler, &recordEnd<S::ZRVChartBoostHandler>);
    S::join(S::DataModel, &recordEnd<S::DataModel>);
    S::join(S::GameManager, &recordEnd<S::GameManager>);
    S::join(S::BonusTimer, &recordEnd<S::BonusTimer>);  // joined again: still once, in its place

    engine::shutdown();
    const std::vector<std::string> expected = {"GameManager", "DataModel",           "UserDefaultsClass",
                                               "BonusTimer",  "ServerData",          "ZRVChartBoostHandler",
                                               "ZRVDeal",     "AppAnalyticsHandler", "UserDefaultsClass",
                                               "NDKManager",  "DesktopNativePeer"};
    EXPECT_EQ(g_ended, expected);

    g_ended.clear();
    S::join(S::DataModel, &recordEnd<S::DataModel>);
    S::join(S::GameManager, &recordEnd<S::GameManager>);
    S::run();  // the game's exit sequence ends them before the engine goes
    engine::shutdown();
    EXPECT_EQ(g_ended, (std::vector<std::string>{"GameManager", "DataModel"}));
}

class GameStartAndEndTest : public AppFixture {
protected:
    void TearDown() override {
        app.reset();
        AppFixture::TearDown();
    }
    // Start-up, the splash, the lobby, the low table with a stake on the centre seat, a trip to the
    // background and back.
    void playALittle() {
        app = std::make_unique<GameApp>();
        app->initGLContextAttrs();
        ASSERT_TRUE(app->applicationDidFinishLaunching());
        runFor(1.0);
        ASSERT_NE(engine::Director::getInstance()->getRunningScene(), nullptr);
        ASSERT_EQ(engine::Director::getInstance()->getRunningScene()->getTag(), 10001);
        DataModel::sharedDataModel()->setSelectedTable(1);
        GameManager::sharedGameManager()->runScene(kSceneTable);
        runFor(1.0);
        auto* table = dynamic_cast<GameScene*>(
            engine::Director::getInstance()->getRunningScene()->getChildByTag(GameScene::kTag));
        ASSERT_NE(table, nullptr);
        tapAt(centreOf(table->getSeat(1)->getFirstHand()->getBetCircle()));
        runFor(0.5);
        app->applicationDidEnterBackground();
        app->applicationWillEnterForeground();
        runFor(0.5);
    }
    static void tapAt(const engine::Vec2& point) {
        engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
        events->dispatchTouch(engine::TouchPhase::BEGAN, point);
        events->dispatchTouch(engine::TouchPhase::ENDED, point);
    }
    void expectNothingLeft(long liveBefore, int threadsBefore) {
        EXPECT_EQ(engine::Ref::getLiveCount(), liveBefore);
        EXPECT_EQ(threadCount(), threadsBefore);
        EXPECT_EQ(NDKManager::getInstanceIfCreated(), nullptr);
        EXPECT_EQ(AppAnalyticsHandler::getInstanceIfCreated(), nullptr);
        EXPECT_EQ(ServerData::getInstanceIfCreated(), nullptr);
        EXPECT_EQ(ZRVChartBoostHandler::getInstanceIfCreated(), nullptr);
    }

    std::unique_ptr<GameApp> app;
};

// The whole game twice in one process: once ended by its own exit sequence, once by the engine's
// shutdown alone. Each time every object and thread it made is gone again.
TEST_F(GameStartAndEndTest, TheGameStartedAndEndedTwiceLeavesNothingBehind) {
    std::thread([] {}).join();  // threads a sanitizer starts with the first one are counted now
    const long liveBefore = engine::Ref::getLiveCount();
    const int threadsBefore = threadCount();

    playALittle();
    EXPECT_GT(engine::Ref::getLiveCount(), liveBefore);
    app.reset();  // the exit sequence
    relaunchEngine();
    expectNothingLeft(liveBefore, threadsBefore);

    playALittle();
    relaunchEngine();  // the engine's shutdown first; the exit sequence then finds nothing to end
    app.reset();
    expectNothingLeft(liveBefore, threadsBefore);
}

}  // namespace
