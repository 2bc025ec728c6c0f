/*
 * Feeds NDKManager the JSON messages the Java side would send and checks what each one changes:
 * the chip balance, the held friends list, the accepted invites, the invite popup and the purchase
 * callbacks. Messages enter through NDKHelper, wait for the next frame and then reach the handler
 * registered under their method name. The task banner, the notification node and the id matching
 * are tested by direct calls instead. Much of the state lives in singletons (data model, stored
 * preferences, director), so a test reads a value before a change or writes the stored keys it
 * depends on first.
 */
#include "services/NDKManager.h"

#include <climits>

#include "ServicesFixture.h"
#include "app/GameApp.h"
#include "commerce/IAPHandler.h"
#include "engine/resources/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "services/FacebookInviteTarget.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {
class NDKManagerTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths(GameApp::resourceSearchPaths());
        manager = NDKManager::getInstance();
        DataModel::sharedDataModel()->initiateVariables();
    }
    // Receiving only queues the message, and its handler runs in the next update. Without the
    // frame, every check after a delivery would still see the old state. The result of receiving
    // is not checked, so a refused message shows up only as a missing effect.
    void deliver(const std::string& text) {
        NDKHelper::receiveMessage(text);
        runFrames(1);
    }
    static engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
    // Borrowed from the singleton: after destroyInstance it must be fetched again before use, as
    // the popup test does.
    NDKManager* manager = nullptr;
};
}  // namespace

TEST_F(NDKManagerTest, IsTheNotificationNodeAcrossScenes) {
    engine::Director* director = engine::Director::getInstance();
    EXPECT_EQ(director->getNotificationNode(), manager);
    EXPECT_EQ(manager->getTag(), 10008);
    // The manager hangs on the director rather than on a scene, so it must still be the same
    // running node once the old scene has been replaced.
    director->replaceScene(engine::Scene::create());
    runFrames(1);
    EXPECT_EQ(director->getNotificationNode(), manager);
    EXPECT_TRUE(manager->isRunning());
}

TEST_F(NDKManagerTest, RewardsFromTheJavaSideAcceptOnlyGrantsWithinTheIntRange) {
    const struct {
        // Pasted unquoted into the JSON after "Rewards", so the entry with inner quotes arrives as
        // text and null as a JSON null.
        const char* rewards;
        uint64_t added;
    } cases[] = {
        {"500", 500},      {"2147483647", 2147483647u},
        {"0", 0},          {"-6000", 0},
        {"5000000000", 0}, {"\"500\"", 0},
        {"12.5", 0},       {"null", 0},
    };
    for (const auto& c : cases) {
        // Read again for each case because grants add up: the first two alone add 500 + 2147483647
        // = 2147484147, more than an int holds, hence the 64-bit totals.
        const uint64_t before = DataModel::sharedDataModel()->getUserTotalAmount();
        deliver(
            std::string(R"({"calling_method_name":"assignrFromNative","calling_method_params":{"Rewards":)") +
            c.rewards + "}}");
        EXPECT_EQ(DataModel::sharedDataModel()->getUserTotalAmount(), before + c.added) << c.rewards;
    }
    // Not a map: ignored.
    const uint64_t before = DataModel::sharedDataModel()->getUserTotalAmount();
    deliver(R"({"calling_method_name":"assignrFromNative","calling_method_params":[500]})");
    EXPECT_EQ(DataModel::sharedDataModel()->getUserTotalAmount(), before);
}

TEST_F(NDKManagerTest, ALaterFriendsListReplacesTheHeldOne) {
    // The result here is text, not a list, so nothing is stored and the held value stays null.
    deliver(R"({"calling_method_name":"receiveFacebookFriends","calling_method_params":{"result":"none"}})");
    EXPECT_TRUE(manager->getFriendsList().isNull());
    deliver(
        R"({"calling_method_name":"receiveFacebookFriends","calling_method_params":{"result":[{"id":"1"}]}})");
    EXPECT_EQ(manager->getFriendsList(), Value(ValueVector{Value(ValueMap{{"id", "1"}})}));
    // After a new login the Java side sends the new player's friends.
    deliver(
        R"({"calling_method_name":"receiveFacebookFriends","calling_method_params":{"result":[{"id":"2"}]}})");
    EXPECT_EQ(manager->getFriendsList(), Value(ValueVector{Value(ValueMap{{"id", "2"}})}));
    // A broken list leaves the held one alone.
    deliver(R"({"calling_method_name":"receiveFacebookFriends","calling_method_params":{"result":{}}})");
    EXPECT_EQ(manager->getFriendsList(), Value(ValueVector{Value(ValueMap{{"id", "2"}})}));
}

// Needs no fixture, as the matching is a static function of two strings. A plain substring search
// would find "12" in "112,"; the last entry counts with or without its trailing comma; and an
// empty id matches nothing, even in a list that ends in a comma.
TEST(NDKManagerIds, MatchWholeCommaSeparatedEntries) {
    const struct {
        const char* list;
        const char* id;
        bool found;
    } cases[] = {
        {"112,", "12", false}, {"112,12,", "12", true}, {"12", "12", true},    {"12,", "1", false},
        {"", "12", false},     {"5,6,", "", false},     {"a,b,c,", "c", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NDKManager::idListContains(c.list, c.id), c.found) << c.list << " " << c.id;
}

TEST_F(NDKManagerTest, AcceptedInvitationsAreRequestedAndNotYetRewarded) {
    // Whole ids only: "12" is part of the sent "112", "3" part of the rewarded "33".
    store()->setStringForKey("previous_RequestIds", "112,7,8,9,3");
    // Friend 8 was sent a request but is listed here as already rewarded, so it drops out. The
    // manager has existed since SetUp, so it has to pick up both stored lists after its creation.
    store()->setStringForKey("unique_Id_fbFriends", "8,33,");
    const std::string list =
        R"({"calling_method_name":"UserFacebookFriendsList","calling_method_params":{"data":[
        {"id":"12","name":"Substring"},{"id":"7","name":"Ann"},{"id":"8","name":"Paid"},
        {"id":9,"name":"Not text"},{"id":"9","name":"Bo"},{"id":"7","name":"Ann again"},{"id":"3","name":"Cy"}]}})";
    deliver(list);
    // Of the seven entries, "12" was never sent, "8" is paid, the numeric 9 is not text and the
    // second "7" is a repeat. That leaves 7, 9 and 3, in the order of the message.
    EXPECT_EQ(manager->getAcceptedRequestNames(), (std::vector<std::string>{"Ann", "Bo", "Cy"}));
    EXPECT_EQ(AppAnalyticsHandler::getInstance()->getnewly_accepted_ids(), "7,9,3,");
    // Three unpaid invites give 1500, so 500 each. The paid list is passed in by the caller, so
    // the same invites owe less as that list grows.
    EXPECT_EQ(manager->getAcceptedInvites().rewardCoins("8,33,"), 1500u);

    // The same list delivered again replaces the first: nothing is listed or owed twice.
    deliver(list);
    EXPECT_EQ(manager->getAcceptedRequestNames(), (std::vector<std::string>{"Ann", "Bo", "Cy"}));
    EXPECT_EQ(AppAnalyticsHandler::getInstance()->getnewly_accepted_ids(), "7,9,3,");
    EXPECT_EQ(manager->getAcceptedInvites().rewardCoins("8,33,"), 1500u);
    // Ids paid for in the meantime owe nothing.
    EXPECT_EQ(manager->getAcceptedInvites().rewardCoins("8,33,7,9,3,"), 0u);

    // A later list without them clears them.
    deliver(R"({"calling_method_name":"UserFacebookFriendsList","calling_method_params":{"data":[]}})");
    EXPECT_TRUE(manager->getAcceptedRequestNames().empty());
    EXPECT_EQ(AppAnalyticsHandler::getInstance()->getnewly_accepted_ids(), "");
}

TEST_F(NDKManagerTest, OneTaskBannerAtATimeThenTheMilestoneCheck) {
    manager->showNotificationWithCompleteTask(3, 4);
    engine::Node* banner = manager->getChildByTag(115);
    ASSERT_NE(banner, nullptr);
    // Asked for while the first banner is still a child, so it is dropped and the child count
    // stays at one.
    manager->showNotificationWithCompleteTask(8, 1);
    EXPECT_EQ(manager->getChildren().size(), 1u);
    const float win = engine::Director::getInstance()->getWinSize().height;
    EXPECT_GT(banner->getPosition().y, win) << "starts above the top edge";
    runFor(1.0);
    EXPECT_LT(banner->getPosition().y, win);
    // By now 3.5 seconds have run and the banner has removed itself. The old pointer may no longer
    // be valid, so the check looks for the tag instead.
    runFor(2.5);
    EXPECT_EQ(manager->getChildByTag(115), nullptr);
    // A new banner may show once the first is gone.
    manager->showNotificationWithCompleteTask(8, 1);
    EXPECT_NE(manager->getChildByTag(115), nullptr);
}

TEST_F(NDKManagerTest, DestroyingDropsTheSelectorsAndTheNotificationNode) {
    NDKManager::destroyInstance();
    EXPECT_EQ(engine::Director::getInstance()->getNotificationNode(), nullptr);
    for (const std::string& name : NDKHelper::selectorNames()) EXPECT_NE(name, "assignrFromNative");
}

namespace {
// The lobby's invite popup as the bridge sees it.
class InvitePopupDouble : public engine::Node, public FacebookInviteTarget {
public:
    // Until it has a parent, a new popup is held only by the autorelease pool, so callers add it
    // to the lobby before running a frame.
    static InvitePopupDouble* create() {
        auto* popup = new InvitePopupDouble();
        popup->init();
        popup->autorelease();
        return popup;
    }
    void createFbInviteFriendsList() override { ++rebuilds; }
    void fbInviteSendSucessfully(const Value& params) override { sent.push_back(params); }
    int rebuilds = 0;
    std::vector<Value> sent;
};
}  // namespace

// The popup is never handed to the manager, which has to find it through the scene: the lobby
// under tag 10001, then the popup under tag 10007. Both tags must match for the messages to
// arrive.
TEST_F(NDKManagerTest, TheInvitePopupIsLookedUpAgainWhenItsListIsRebuilt) {
    engine::Node* lobby = engine::Node::create();
    scene->addChild(lobby, 0, 10001);
    InvitePopupDouble* popup = InvitePopupDouble::create();
    lobby->addChild(popup, 200, 10007);
    deliver(R"({"calling_method_name":"fbInviteSendSucessfully","calling_method_params":{"to":"1"}})");
    ASSERT_EQ(popup->sent.size(), 1u);

    // An empty list is still a valid list, so it schedules a rebuild. The single frame run by the
    // delivery is too short for it to fire; the 0.6 seconds that follow are enough.
    deliver(R"({"calling_method_name":"receiveFacebookFriends","calling_method_params":{"result":[]}})");
    EXPECT_EQ(popup->rebuilds, 0) << "half a second later";
    runFor(0.6);
    EXPECT_EQ(popup->rebuilds, 1);

    // A popup closed before the rebuild is due is left alone (ASan catches any use of it).
    NDKManager::destroyInstance();
    // The new manager starts with no friends list, so the final check proves that the last message
    // was handled. Both popups share tag 10007 for a moment, and the first is removed before the
    // message so that only the second can be found.
    manager = NDKManager::getInstance();
    InvitePopupDouble* second = InvitePopupDouble::create();
    lobby->addChild(second, 200, 10007);
    popup->removeFromParent();
    deliver(R"({"calling_method_name":"receiveFacebookFriends","calling_method_params":{"result":[]}})");
    // Removed after the rebuild is scheduled but before it is due. The popup may be freed here, so
    // its counter cannot be read afterwards and the test checks the stored list instead.
    second->removeFromParent();
    runFor(0.6);
    EXPECT_EQ(manager->getFriendsList(), Value(engine::ValueVector{}));
}

// The store's two callbacks from the Java side go to the handlers registered when they arrive;
// while none is registered they are dropped, and no purchase handler is created for them.
TEST_F(NDKManagerTest, PurchaseCallbacksGoToTheHandlersTheStoreRegistered) {
    std::vector<std::string> heard;
    // Puts the game's own handlers back on every way out of the test. It is declared after the
    // vector and so destroyed before it, which means the lambdas holding a reference to the vector
    // are replaced while it still exists.
    struct GameHandlersBack {
        ~GameHandlersBack() { IAPHandler::registerPurchaseCallbacks(); }
    } restore;
    NDKManager::setPurchaseCallbacks(
        [&heard](engine::Node*, const Value& params) {
            heard.push_back("receipt " + params.asValueMap().at("receipt").asString());
        },
        [&heard](engine::Node*, const Value&) { heard.push_back("loader"); });
    const std::string receipt =
        R"({"calling_method_name":"ReceiptVerificationCB","calling_method_params":{"receipt":"R1"}})";
    deliver(receipt);
    deliver(R"({"calling_method_name":"removeLoaderOnInAppPurchaseError","calling_method_params":{}})");
    EXPECT_EQ(heard, (std::vector<std::string>{"receipt R1", "loader"}));

    // Null handlers count as none registered, so sending the same receipt again must leave the two
    // earlier entries as they are.
    NDKManager::setPurchaseCallbacks(nullptr, nullptr);
    deliver(receipt);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(IAPHandler::getInstanceIfCreated(), nullptr);
}
