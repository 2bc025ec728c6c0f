/*
 * Checks the hooks through which a script steers the game: switching scenes, queuing cards and
 * delivering bridge messages. Each case takes a fresh set from gameScriptHooks(), calls one hook
 * and looks for the effect in the director, a deck or the shared data model. The scene and bridge
 * cases run a frame before looking, while queued cards come into play at a deck's next shuffle.
 */
#include "platform/app/GameHooks.h"

#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "cards/Card.h"
#include "cards/Deck.h"
#include "common/GameManager.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/resources/FileUtils.h"
#include "player/DataModel.h"
#include "services/NDKManager.h"
#include "support/HeadlessFixture.h"

namespace {
class GameHooksTest : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        GameApp::registerGameParts();
        engine::FileUtils::getInstance()->setSearchPaths(GameApp::resourceSearchPaths());
        // Scripted cards are static and shared by all decks, so they are cleared before and after
        // each test to keep one test's cards out of another's deal.
        Deck::setScriptedCards({});
    }
    void TearDown() override {
        Deck::setScriptedCards({});
        HeadlessFixture::TearDown();
    }
};
}  // namespace

TEST_F(GameHooksTest, SceneCommandSelectsTheTableAndSwitchesScenes) {
    desktop::ScriptHooks hooks = desktop::gameScriptHooks();
    ASSERT_TRUE(hooks.runScene);
    std::string error;

    // In both calls of this test the expected scene tag is 9999 plus the scene number: 4 gives
    // 10003 and 2 gives 10001.
    ASSERT_TRUE(hooks.runScene(4, 2, error)) << error;
    runFrames(1);
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(running->getTag(), 10003);
    EXPECT_EQ(DataModel::sharedDataModel()->getSelectedTable(), 2);

    // Without a table the selection stays as it was (the lobby leaves it alone; the table selection
    // itself proposes the table for the balance).
    ASSERT_TRUE(hooks.runScene(2, 0, error)) << error;
    runFrames(1);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene()->getTag(), 10001);
    EXPECT_EQ(DataModel::sharedDataModel()->getSelectedTable(), 2);
}

TEST_F(GameHooksTest, ShoeCommandQueuesTheCardsInTheGamesNumbering) {
    desktop::ScriptHooks hooks = desktop::gameScriptHooks();
    ASSERT_TRUE(hooks.queueShoe);
    std::string error;
    // Each pair is rank, then suit. Ranks start at 1 for the ace and suits at 0 for spades, so
    // {13, 3} is the King of Clubs.
    ASSERT_TRUE(hooks.queueShoe({{1, 0}, {10, 1}, {13, 3}}, error)) << error;

    Deck deck;
    deck.shuffle();
    EXPECT_EQ(deck.dealCard()->toString(), "Ace of Spades");
    EXPECT_EQ(deck.dealCard()->toString(), "10 of Hearts");
    EXPECT_EQ(deck.dealCard()->toString(), "King of Clubs");
}

TEST_F(GameHooksTest, BridgeCommandReachesTheGamesHandlersInTheNextFrame) {
    desktop::ScriptHooks hooks = desktop::gameScriptHooks();
    ASSERT_TRUE(hooks.deliverBridge);
    // The result is unused; the call makes sure the manager exists before a message is delivered.
    NDKManager::getInstance();
    DataModel::sharedDataModel()->initiateVariables();
    const uint64_t before = DataModel::sharedDataModel()->getUserTotalAmount();
    std::string error;
    ASSERT_TRUE(hooks.deliverBridge(
        R"({"calling_method_name":"assignrFromNative","calling_method_params":{"Rewards":250}})", error))
        << error;
    // The hook only queues the message: the balance is still the old one here and rises by 250
    // once a frame has run.
    EXPECT_EQ(DataModel::sharedDataModel()->getUserTotalAmount(), before);
    runFrames(1);
    EXPECT_EQ(DataModel::sharedDataModel()->getUserTotalAmount(), before + 250);
    // Text the game cannot read is its own to log and ignore; the script goes on.
    EXPECT_TRUE(hooks.deliverBridge("{not json", error));
}
