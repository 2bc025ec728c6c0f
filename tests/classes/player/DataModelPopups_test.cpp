/*
 * Exercises the popups and overlays that DataModel puts on a scene, and the changes of balance
 * that follow from them. Tests usually store a player's state, fetch the shared model, open a
 * popup and tap its button. Payments are checked in the model and often in the store too, because
 * the stored amounts are what stops a second payment after a restart. The last tests follow a
 * change of balance to the log and to the event listeners.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PlayerSceneFixture.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "player/DataModel.h"
#include "player/UserDefaultsClass.h"

using engine::Node;

namespace {

class DataModelPopupsTest : public PlayerSceneFixture {
protected:
    // A returning player with this balance whose day holds tasks 1, 3, 7, 8, 11 and 12, with the
    // given number of them completed (1, 3, 7, 8 in that order).
    DataModel* playerWithCompletedTasks(uint64_t coins, int completed, int milestoneCollected = 0) {
        // The keys are written before the model is fetched, so that a model created here starts
        // from them. A test that already has a model calls restart() first.
        store()->setStringForKey("total_chips", std::to_string(coins));
        store()->setStringForKey("daily_Chanllenge_Points", "#1,#3,#7,#8,#11,#12,");
        // One counter serves two tasks: 3 collected bonuses complete task 1, and 6 complete tasks
        // 1 and 7 together.
        store()->setIntegerForKey("collect_hourly_bonus", completed >= 3 ? 6 : completed >= 1 ? 3 : 0);
        // Task 3 needs 10 wins, so 4 leave it open.
        store()->setIntegerForKey("Winning_Score_MilestoneOne", completed >= 2 ? 10 : 4);
        // Tasks 8 and 12 read the same counter with targets 10 and 25, so 10 blackjacks complete
        // only task 8.
        store()->setIntegerForKey("Winning_BJ_score", completed >= 4 ? 10 : 2);
        // The milestone prize already taken that day; 0 means none yet.
        store()->setIntegerForKey("collect_coins_milestone", milestoneCollected);
        return DataModel::sharedDataModel();
    }
    Node* milestonePopup() const { return scene->getChildByTag(DataModel::kMileStonePopupTag); }
    Node* arrearsPopup() const { return scene->getChildByTag(DataModel::kArearsPopupTag); }

    // A full-screen button under the popups that counts the taps reaching it.
    void addButtonUnderPopups() {
        auto* item = engine::MenuItem::create([this](engine::Ref*) { ++tapsUnderPopup; });
        item->setContentSize(engine::Size(1024, 768));
        item->setPosition(512, 384);
        auto* menu = engine::Menu::create(item, nullptr);
        menu->setPosition(engine::Vec2::ZERO);
        // Order 0 puts the menu under the milestone popup, which is added with order 1000.
        scene->addChild(menu, 0);
    }
    int tapsUnderPopup = 0;
};

}  // namespace

TEST_F(DataModelPopupsTest, MilestoneLevelsFollowTheShareOfTasksDone) {
    // Pairs of completed tasks and expected level. With six tasks in the day, 2 of 6 reach level
    // 1, 3 of 6 are still level 1, and 4 of 6 reach level 2.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}};
    for (const auto& [completed, level] : cases) {
        // Each case needs a fresh model, or it would go on with the counters of the case before.
        restart();
        EXPECT_EQ(playerWithCompletedTasks(1000, completed)->getMileStoneLevel(), level) << completed;
    }
    EXPECT_EQ(DataModel::getMileStonePrizeForLevel(1, false), 2500);
    EXPECT_EQ(DataModel::getMileStonePrizeForLevel(3, false), 50000);
    EXPECT_EQ(DataModel::getMileStonePrizeForLevel(2, true), 10000);
    EXPECT_EQ(DataModel::getMileStonePrizeForLevel(3, true), 100000);
    EXPECT_EQ(DataModel::getMileStonePrizeForLevel(0, true), 0);
}

TEST_F(DataModelPopupsTest, OneTaskDoneOffersNoMilestone) {
    DataModel* model = playerWithCompletedTasks(1000, 1);
    EXPECT_FALSE(model->isMileStoneAchived());
    EXPECT_EQ(milestonePopup(), nullptr);
    EXPECT_EQ(model->getMileStonePrize(), 0);
}

TEST_F(DataModelPopupsTest, CollectCreditsTheMilestonePrizeOnce) {
    DataModel* model = playerWithCompletedTasks(1000, 2);
    addButtonUnderPopups();
    ASSERT_TRUE(model->isMileStoneAchived());
    Node* popup = milestonePopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), 1000);
    EXPECT_NE(findText(popup, "\"Milestone 1\""), nullptr);
    EXPECT_NE(findText(popup, "Prize Money 2500 "), nullptr);
    EXPECT_TRUE(DataModel::onKeyReleasedBtnHandleWithPops());

    // The popup is modal: a tap beside its button reaches nothing under it.
    tapAt(engine::Vec2(20, 20));
    EXPECT_EQ(tapsUnderPopup, 0);
    EXPECT_NE(milestonePopup(), nullptr);

    // A second check while it is open opens nothing more.
    EXPECT_FALSE(model->isMileStoneAchived());
    // The two children are the menu from addButtonUnderPopups() and the one popup.
    EXPECT_EQ(scene->getChildrenCount(), 2u);

    Node* collect = findTag(popup, DataModel::kCollectButtonTag);
    ASSERT_NE(collect, nullptr);
    // The position is kept now because the tap removes the popup together with its button, and the
    // same spot is tapped again later.
    const engine::Vec2 collectAt = centreOf(collect);
    tapAt(collectAt);
    EXPECT_EQ(milestonePopup(), nullptr);
    // 1000 coins plus the level 1 prize of 2500.
    EXPECT_EQ(model->getUserTotalAmount(), 3500u);
    EXPECT_EQ(store()->getStringForKey("total_chips"), "3500");
    // This stored amount is what makes the later checks of the same day pay nothing, the one after
    // the restart included.
    EXPECT_EQ(store()->getIntegerForKey("collect_coins_milestone"), 2500);
    EXPECT_EQ(soundsPlayed("collectCoins.mp3"), 1u);
    EXPECT_FALSE(DataModel::onKeyReleasedBtnHandleWithPops());

    // Tapping there again, or checking again the same day, pays nothing more.
    tapAt(collectAt);
    EXPECT_EQ(tapsUnderPopup, 1) << "with the popup gone the tap reaches the scene";
    EXPECT_FALSE(model->isMileStoneAchived());
    EXPECT_EQ(milestonePopup(), nullptr);
    EXPECT_EQ(model->getUserTotalAmount(), 3500u);

    // The same day after a restart, too.
    restart();
    // Fetched directly, because playerWithCompletedTasks() would set the collected amount back to
    // 0 and so undo what is being tested.
    model = DataModel::sharedDataModel();
    EXPECT_FALSE(model->isMileStoneAchived());
    EXPECT_EQ(model->getUserTotalAmount(), 3500u);
}

TEST_F(DataModelPopupsTest, AHigherLevelPaysAfterALowerOneButNeverTheOtherWayRound) {
    // Four tasks done and the level 1 prize of 2500 already taken.
    DataModel* model = playerWithCompletedTasks(1000, 4, 2500);
    ASSERT_TRUE(model->isMileStoneAchived());
    EXPECT_NE(findText(milestonePopup(), "\"Milestone 2\""), nullptr);
    tap(findTag(milestonePopup(), DataModel::kCollectButtonTag));
    // The whole level 2 prize is paid, not the difference to level 1: 1000 + 5000 = 6000.
    EXPECT_EQ(model->getUserTotalAmount(), 6000u);
    EXPECT_EQ(store()->getIntegerForKey("collect_coins_milestone"), 5000);

    restart();
    // The other way round: 5000 is already collected while the tasks done reach only level 1.
    model = playerWithCompletedTasks(1000, 2, 5000);
    EXPECT_FALSE(model->isMileStoneAchived()) << "level 1 (2500) after level 2 (5000) was collected";
}

TEST_F(DataModelPopupsTest, BuyerPrizes) {
    // Stored before the model is created. A buyer gets 5000 for level 1, twice the usual 2500.
    store()->setBoolForKey("is_buyer", true);
    DataModel* model = playerWithCompletedTasks(1000, 2);
    ASSERT_TRUE(model->isMileStoneAchived());
    EXPECT_EQ(model->getMileStonePrize(), 5000);
    EXPECT_NE(findText(milestonePopup(), "Prize Money 5000 "), nullptr);
}

TEST_F(DataModelPopupsTest, ThanksCollectsTheArrearsWhereverThePopupIs) {
    struct Case {
        int sceneTag;
        size_t collectSounds;
    };
    // The payment is the same on both screens, but the collect sound is expected only when the
    // scene has the table's tag.
    for (const Case& c : {Case{DataModel::kLobbyTag, 0}, Case{DataModel::kTableTag, 1}}) {
        SCOPED_TRACE(c.sceneTag);
        restart();
        // Sounds of the previous case would otherwise be counted again.
        audio()->clearEvents();
        scene->setTag(c.sceneTag);
        store()->setIntegerForKey("arear_coins", 300);
        // No completed tasks, so no milestone can add to the arrears.
        DataModel* model = playerWithCompletedTasks(1000, 0);
        model->setupArearsCoinsPop(nullptr);
        ASSERT_NE(arrearsPopup(), nullptr);
        EXPECT_NE(findText(arrearsPopup(), "300 coins"), nullptr);
        EXPECT_TRUE(DataModel::onKeyReleasedBtnHandleWithPops());

        tap(findTag(arrearsPopup(), DataModel::kThanksButtonTag));
        EXPECT_EQ(arrearsPopup(), nullptr);
        EXPECT_EQ(model->getUserTotalAmount(), 1300u);
        // With -1 as default, only a 0 that was really stored passes: the arrears must be used up.
        EXPECT_EQ(store()->getIntegerForKey("arear_coins", -1), 0);
        EXPECT_EQ(soundsPlayed("collectCoins.mp3"), c.collectSounds);
    }
}

TEST_F(DataModelPopupsTest, EachPopupCollectsItsOwnCoinsWhenBothAreOpen) {
    store()->setIntegerForKey("arear_coins", 300);
    DataModel* model = playerWithCompletedTasks(1000, 2);
    ASSERT_TRUE(model->isMileStoneAchived());
    model->setupArearsCoinsPop(nullptr);

    // The arrears pay 300 and leave the milestone's 2500 alone: 1000, then 1300, then 3800. If
    // both popups shared one pending amount, the first tap would pay the wrong sum or close the
    // wrong popup.
    tap(findTag(arrearsPopup(), DataModel::kThanksButtonTag));
    EXPECT_EQ(model->getUserTotalAmount(), 1300u);
    EXPECT_EQ(arrearsPopup(), nullptr);
    ASSERT_NE(milestonePopup(), nullptr) << "the milestone is still waiting to be collected";

    tap(findTag(milestonePopup(), DataModel::kCollectButtonTag));
    EXPECT_EQ(model->getUserTotalAmount(), 3800u);
}

TEST_F(DataModelPopupsTest, APopupMissingItsBoardPictureStillCollects) {
    // The removal is asserted too, so that a picture that was not there to begin with cannot let
    // the test pass without testing anything.
    ASSERT_TRUE(std::filesystem::remove(std::filesystem::path(contentRoot()) / "arearpopup_base.png"));
    store()->setIntegerForKey("arear_coins", 300);
    DataModel* model = playerWithCompletedTasks(1000, 0);
    model->setupArearsCoinsPop(nullptr);
    ASSERT_NE(arrearsPopup(), nullptr);
    EXPECT_NE(findText(arrearsPopup(), "300 coins"), nullptr);

    tap(findTag(arrearsPopup(), DataModel::kThanksButtonTag));
    EXPECT_EQ(arrearsPopup(), nullptr);
    EXPECT_EQ(model->getUserTotalAmount(), 1300u);
}

TEST_F(DataModelPopupsTest, OnlyTheSharedPopupsHoldTheBackKey) {
    // The lobby and the table put some shared popups on their own layer, not on the scene.
    Node* screenLayer = Node::create();
    scene->addChild(screenLayer, 0, DataModel::kLobbyTag);
    // The lobby layer alone does not hold the key; only a popup on it does.
    EXPECT_FALSE(DataModel::onKeyReleasedBtnHandleWithPops());
    // Two holders with four tags each make eight placements, tried one at a time.
    for (Node* holder : {static_cast<Node*>(scene), screenLayer}) {
        for (int tag : {DataModel::kPurchaseLoaderTag, DataModel::kPurchaseSuccessTag,
                        DataModel::kArearsPopupTag, DataModel::kMileStonePopupTag}) {
            Node* overlay = Node::create();
            holder->addChild(overlay, 1, tag);
            EXPECT_TRUE(DataModel::onKeyReleasedBtnHandleWithPops())
                << tag << (holder == scene ? " on scene" : "");
            // Taken away before the next round, since an overlay left behind would make all later
            // checks true.
            overlay->removeFromParent();
        }
    }
    // Neither a child with some other tag nor a popup two levels below the scene's layer may hold
    // the key. Only direct children of the scene and of the screen layer count.
    scene->addChild(Node::create(), 1, 2333);
    Node* deeper = Node::create();
    screenLayer->addChild(deeper);
    deeper->addChild(Node::create(), 1, DataModel::kArearsPopupTag);
    EXPECT_FALSE(DataModel::onKeyReleasedBtnHandleWithPops());
}

TEST_F(DataModelPopupsTest, ArrearsOnTheLobbyHoldTheBackKeyAndAGrantShowsOnePopup) {
    Node* lobby = Node::create();
    scene->addChild(lobby, 0, DataModel::kLobbyTag);
    store()->setIntegerForKey("arear_coins", 200);
    DataModel* model = playerWithCompletedTasks(1000, 0);
    // Passing a node puts the popup on that node; the call with nullptr further down puts it on
    // the running scene.
    model->setupArearsCoinsPop(lobby);
    ASSERT_NE(lobby->getChildByTag(DataModel::kArearsPopupTag), nullptr);
    EXPECT_TRUE(DataModel::onKeyReleasedBtnHandleWithPops());

    // A grant from the analytics answer replaces the arrears and opens on the running scene.
    store()->setIntegerForKey("arear_coins", 300);
    model->setupArearsCoinsPop(nullptr);
    EXPECT_EQ(lobby->getChildByTag(DataModel::kArearsPopupTag), nullptr);
    ASSERT_NE(arrearsPopup(), nullptr);
    EXPECT_NE(findText(arrearsPopup(), "300 coins"), nullptr);
    EXPECT_EQ(findText(scene, "200 coins"), nullptr);

    tap(findTag(arrearsPopup(), DataModel::kThanksButtonTag));
    // 1000 + 300: the 200 shown first were replaced, not added, so the result is not 1500.
    EXPECT_EQ(model->getUserTotalAmount(), 1300u);
    EXPECT_FALSE(DataModel::onKeyReleasedBtnHandleWithPops()) << "no popup is left claiming coins";
}

TEST_F(DataModelPopupsTest, LoaderTurnsUntilItsCallerRemovesIt) {
    DataModel* model = DataModel::sharedDataModel();
    // The position (-1, 0) leads to the default place: the middle of the width, 512, and 40
    // percent of the height, 768 * 0.4 = 307.2.
    Node* loader = model->setupLoaderOnScreen(scene, engine::Vec2(-1, 0));
    ASSERT_EQ(loader->getParent(), scene);
    EXPECT_EQ(loader->getLocalZOrder(), 100);
    Node* base = find(loader, [](Node* node) { return node->getImageName() == "loading_base.png"; });
    ASSERT_NE(base, nullptr);
    EXPECT_FLOAT_EQ(base->getPositionX(), 512.0f);
    EXPECT_FLOAT_EQ(base->getPositionY(), 768.0f * 0.4f);
    Node* icon = find(loader, [](Node* node) { return node->getImageName() == "loading_icon.png"; });
    ASSERT_NE(icon, nullptr);
    for (int i = 0; i < 60; ++i) frame();
    // Sixty frames make half a turn, about 3 degrees a frame. The tolerance takes up the rounding
    // of the summed steps.
    EXPECT_NEAR(icon->getRotation(), 180.0f, 0.5f);
    EXPECT_EQ(icon->getNumberOfRunningActions(), 1u) << "turns on and on";

    Node* placed = model->setupLoaderOnScreen(scene, engine::Vec2(300, 200));
    // The search starts at the second loader, because the first one is still on the scene with a
    // base picture of its own.
    Node* placedBase = find(placed, [](Node* node) { return node->getImageName() == "loading_base.png"; });
    EXPECT_EQ(placedBase->getPosition(), engine::Vec2(300, 200));
}

TEST_F(DataModelPopupsTest, SplashShowsTheLobbyArtWithATurningLoader) {
    Node* splash = DataModel::sharedDataModel()->showSplashScreen(scene);
    ASSERT_EQ(splash->getParent(), scene);
    EXPECT_EQ(splash->getLocalZOrder(), 100);
    for (const char* image : {"lobbybg.png", "titleart.png", "loading_base.png", "loading_icon.png"})
        EXPECT_NE(find(splash, [image](Node* node) { return node->getImageName() == image; }), nullptr)
            << image;
    Node* title = find(splash, [](Node* node) { return node->getImageName() == "titleart.png"; });
    // 65 percent of the height, 499.2.
    EXPECT_FLOAT_EQ(title->getPositionY(), 768.0f * 0.65f);
}

// Every change of the balance is logged with its reason under the stored line and announced to
// the screens; a refused debit is logged but announces nothing, since nothing moved.
TEST_F(DataModelPopupsTest, EveryBalanceChangeIsLoggedWithItsReasonAndAnnounced) {
    store()->setStringForKey("total_chips", "1000");
    DataModel* model = DataModel::sharedDataModel();
    std::vector<std::string> lines;
    // The sink writes into a local vector by reference, so it has to be removed before the test
    // ends. That happens right after the last change.
    engine::logging::setSink([&lines](const std::string& line) { lines.push_back(line); });
    std::vector<BalanceChange> heard;
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    engine::EventListenerCustom* listener =
        events->addCustomEventListener(DataModel::kBalanceChangedEvent, [&heard](engine::EventCustom* event) {
            // The change is copied out, because the event only lends a pointer to it. static_cast
            // checks nothing: whoever sends this event must pass a BalanceChange.
            heard.push_back(*static_cast<const BalanceChange*>(event->getUserData()));
        });
    // Starting from 1000: +300 gives 1300, -100 gives 1200, -5000 is more than the balance and is
    // refused, so it stays at 1200, and +500 gives 1700.
    const struct {
        uint64_t amount;
        int mode;
        BalanceReason reason;
        const char* reasonLine;
    } changes[] = {
        {300, DataModel::kAddAmount, BalanceReason::Purchase, " balanceReason 1300 purchase "},
        {100, DataModel::kSubtractAmount, BalanceReason::Stake, " balanceReason 1200 stake "},
        {5000, DataModel::kSubtractAmount, BalanceReason::Insurance, " balanceReason 1200 insurance "},
        {500, DataModel::kAddAmount, BalanceReason::InviteReward, " balanceReason 1700 invite_reward "},
    };
    for (const auto& change : changes)
        model->updateUserTotalAmount(change.amount, change.mode, change.reason);
    engine::logging::setSink(nullptr);
    events->removeEventListener(listener);

    std::vector<std::string> balanceLines;
    // Other log lines are dropped, so the comparison covers only the balance lines and their
    // order: first the stored total, then its reason.
    for (const std::string& line : lines)
        if (line.find(" setTotalCoinsOnGame ") != std::string::npos ||
            line.find(" balanceReason ") != std::string::npos)
            balanceLines.push_back(line);
    EXPECT_EQ(balanceLines, std::vector<std::string>({" setTotalCoinsOnGame 1300 ", changes[0].reasonLine,
                                                      " setTotalCoinsOnGame 1200 ", changes[1].reasonLine,
                                                      " setTotalCoinsOnGame 1200 ", changes[2].reasonLine,
                                                      " setTotalCoinsOnGame 1700 ", changes[3].reasonLine}));
    // Four changes but three announcements, as the refused debit is missing. heard[2] is therefore
    // the fourth change, not the third.
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].before, 1000u);
    EXPECT_EQ(heard[0].after, 1300u);
    EXPECT_EQ(heard[0].reason, BalanceReason::Purchase);
    // amount() gives the size of the change without a sign, and credit() tells the direction.
    EXPECT_TRUE(heard[1].amount() == 100 && !heard[1].credit() && heard[1].reason == BalanceReason::Stake);
    EXPECT_TRUE(heard[2].amount() == 500 && heard[2].credit() &&
                heard[2].reason == BalanceReason::InviteReward);
}

// A listener removed while an announcement is on its way (by an earlier listener, together with
// the screen it belonged to) hears nothing of it, and nothing breaks.
TEST_F(DataModelPopupsTest, AnAnnouncementSkipsAListenerRemovedMeanwhile) {
    DataModel* model = DataModel::sharedDataModel();
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    engine::Node* screen = engine::Node::create();
    scene->addChild(screen);
    // Plain counters are enough, because the listeners run inside updateUserTotalAmount() on this
    // thread.
    int screenHeard = 0, firstHeard = 0;
    // The first listener takes the screen away before the screen's own listener is reached.
    engine::EventListenerCustom* first = events->addCustomEventListener(
        DataModel::kBalanceChangedEvent, [&firstHeard, &screen](engine::EventCustom*) {
            ++firstHeard;
            // screen is captured by reference and cleared afterwards, so the second announcement
            // does not touch a node that is already gone.
            if (screen) screen->removeFromParent();  // the screen and its listener go
            screen = nullptr;
        });
    auto* screenListener = engine::EventListenerCustom::create(
        DataModel::kBalanceChangedEvent, [&screenHeard](engine::EventCustom*) { ++screenHeard; });
    // Tying the listener to the node makes it go when the node leaves the scene.
    events->addEventListenerWithSceneGraphPriority(screenListener, screen);
    model->updateUserTotalAmount(10, DataModel::kAddAmount, BalanceReason::HourlyBonus);
    // The frame between the two announcements lets the removed screen be released, so the second
    // one also shows that no trace of its listener is left.
    frame();
    model->updateUserTotalAmount(10, DataModel::kAddAmount, BalanceReason::HourlyBonus);
    events->removeEventListener(first);
    // The first listener hears both announcements, which proves that the second was really sent.
    EXPECT_EQ(firstHeard, 2);
    EXPECT_EQ(screenHeard, 0);
    // No balance was stored, so the model began with its default of 5000, and two credits of 10
    // make 5020.
    EXPECT_EQ(model->getUserTotalAmount(), 5020u);
}
