/*
 * Opens the chip store over the lobby and checks which style it takes, how a compact popup grows
 * into the full store, and what closing it leaves behind. Style depends on the requested kind, the
 * server's page setting and the weekday, so tests set clock and setting before creating a store.
 * The tests find buttons and packs by image name in the node tree and run a frame after each
 * change before looking at the result.
 */
#include "commerce/BlackjackMarket.h"

#include <gtest/gtest.h>

#include "CommerceFixture.h"
#include "engine/nodes/Sprite.h"

namespace {
// 2024-03-09, a Saturday, and 2024-03-11, a Monday, both at 12:00:00 UTC (the headless local zone).
constexpr int64_t kSaturdayNoon = 1709985600;
// Exactly 48 hours, 172800 seconds, after the Saturday value, so only the day differs and not the
// time of day.
constexpr int64_t kMondayNoon = 1710158400;
}  // namespace

// Keeps the lobby a store was opened on, so that tests can check its back key and its children.
class BlackjackMarketTest : public CommerceFixture {
protected:
    // Returns null if either the lobby or the store could not be made, so callers assert on the
    // result before using it.
    BlackjackMarket* openOnLobby(int kind) {
        lobby = openLobby();
        if (!lobby) return nullptr;
        BlackjackMarket* store = BlackjackMarket::create(kind);
        if (!store) return nullptr;
        // Turned off by hand, as the lobby must not react to the back key while a store covers it.
        // Closing the store is what turns it on again.
        lobby->setKeyBackEnable(false);
        lobby->addChild(store, 200);
        runFrame();
        return store;
    }
    static int packCount(engine::Node* root) {
        int count = 0;
        // A std::function, because a plain lambda cannot call itself by name. Both tag and image
        // are tested, so other nodes that share a tag in 101 to 106 are not counted.
        std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
            if (node->getTag() >= 101 && node->getTag() <= 106 && node->getImageName() == "iapbuybutton.png")
                ++count;
            for (engine::Node* child : node->getChildren()) walk(child);
        };
        walk(root);
        return count;
    }
    Lobby* lobby = nullptr;
};

// The store page setting picks the style: 4 is the offer-expires store (triple coins, countdown to
// local midnight, written at once and then every second) on a Saturday and double bonanza on a
// Monday; values outside 1..4 are the regular store.
TEST_F(BlackjackMarketTest, TheStorePageAndTheWeekdayPickTheStyle) {
    const struct {
        long page;
        int64_t time;
        int style;
        const char* pack104;
        const char* tab;
        bool countdown;
    } cases[] = {
        {4, kSaturdayNoon, buyPageOfferExpire, "15lakh_bar_offerexpire.png", "offerexpires_nametab.png",
         true},
        {4, kMondayNoon, buyPageDoubleBonanza, "1million_bar_firsttime.png", "doublebonanza_nametab.png",
         false},
        {1, kSaturdayNoon, buyPageRegular, "5lakh_bar.png", "chipsstore_nametab.png", false},
        {2, kMondayNoon, buyPageFirstTimeUser, "1million_bar_firsttime.png", "firstimeuser_nametab.png",
         false},
        {3, kMondayNoon, buyPageDoubleBonanza, "1million_bar_firsttime.png", "doublebonanza_nametab.png",
         false},
        {0, kSaturdayNoon, buyPageRegular, "5lakh_bar.png", "chipsstore_nametab.png", false},
        {5, kMondayNoon, buyPageRegular, "5lakh_bar.png", "chipsstore_nametab.png", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("page " + std::to_string(c.page) + " at " + std::to_string(c.time));
        // Clock and page setting come before the store is created, since the style is already
        // fixed when it is first checked.
        engine::Clock::instance().setWallTime(double(c.time));
        ServerData::getInstance()->setserver_buy_page(c.page);
        BlackjackMarket* store = openOnLobby(buyPageFullStore);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->getPageStyle(), c.style);
        EXPECT_EQ(store->getTag(), BlackjackMarket::kTag);
        EXPECT_EQ(packCount(store), 6);
        EXPECT_NE(findImage(store, c.pack104), nullptr);
        EXPECT_NE(findImage(store, c.tab), nullptr);
        // The label exists only in the style with a countdown, so this both requires it there and
        // forbids it elsewhere.
        ASSERT_EQ(store->getTimeLabel() != nullptr, c.countdown);
        if (c.countdown) {
            // Noon leaves twelve hours to midnight, and the label has to be filled in after the
            // single frame run so far.
            EXPECT_EQ(store->getTimeLabel()->getText(), "11:59:59");
            runFor(1.0);
            EXPECT_EQ(store->getTimeLabel()->getText(), "11:59:58");
        }
        // Each case opens its own lobby and store, so the old store is closed and given a frame to
        // go first.
        store->removePopUp(true);
        runFrame();
    }
}

// The compact popups show packs 104..106 with their "outOfCredit_" images and carry no store tag;
// see-more turns the same layer (one backdrop) into the full store with all six packs and tag 10006.
TEST_F(BlackjackMarketTest, CompactPopupsTurnIntoTheFullStore) {
    // Saturday with page 4 selects the offer-expires look, which is why the compact popups carry
    // those images and a countdown.
    engine::Clock::instance().setWallTime(double(kSaturdayNoon));
    ServerData::getInstance()->setserver_buy_page(4);
    for (int kind : {int(buyPageOutOfCredit), int(buyPageBuyMoreCredit)}) {
        SCOPED_TRACE(kind);
        BlackjackMarket* store = openOnLobby(kind);
        ASSERT_NE(store, nullptr);
        EXPECT_NE(store->getTag(), BlackjackMarket::kTag);
        EXPECT_EQ(packCount(store), 3);
        for (const char* image :
             {"outOfCredit_15lakh_bar_offerexpire.png", "outOfCredit_3million_bar_offerexpire.png",
              "outOfCredit_6million_bar_offerexpire.png"})
            EXPECT_NE(findImage(store, image), nullptr) << image;
        // A smaller pack outside the compact three must not show.
        EXPECT_EQ(findImage(store, "outOfCredit_30thousand_bar_offerexpire.png"), nullptr);
        EXPECT_NE(findImage(store, kind == buyPageOutOfCredit ? "outofcredits_nametab.png"
                                                              : "buymorecredits_nametab.png"),
                  nullptr);
        ASSERT_NE(store->getTimeLabel(), nullptr);
        EXPECT_EQ(store->getTimeLabel()->getText(), "11:59:59");

        tap(findImage(store, "seemorebutton.png"));
        runFrame();
        EXPECT_EQ(store->getParent(), lobby) << "the same layer";
        EXPECT_EQ(store->getTag(), BlackjackMarket::kTag);
        // The popup's board has to be gone while the layer itself stays on the lobby.
        EXPECT_EQ(store->getPopupBoard(), nullptr);
        EXPECT_EQ(packCount(store), 6);
        EXPECT_EQ(findImage(store, "seemorebutton.png"), nullptr);
        int stores = 0;
        // Each child that is a store adds one, so a second store layer laid over the first would
        // give 2.
        for (engine::Node* child : lobby->getChildren())
            stores += dynamic_cast<BlackjackMarket*>(child) != nullptr;
        EXPECT_EQ(stores, 1) << "no second backdrop";
        ASSERT_NE(store->getTimeLabel(), nullptr) << "the full store's own countdown";
        store->removePopUp(true);
        runFrame();
    }
}

// Closing starts the deal window (setDealData(5)) and gives the lobby its back key; the back key
// closes the store, except while a shared popup is open over it.
TEST_F(BlackjackMarketTest, ClosingStartsTheDealWindowAndGivesTheBackKeyBack) {
    BlackjackMarket* store = openOnLobby(buyPageFullStore);
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(lobby->isKeyBackEnabled());
    EXPECT_EQ(AnalyticsKeys::kDealEndTime.read(), "");
    tap(findImage(store, "IAPcrossbutton.png"));
    runFrame();
    EXPECT_EQ(openStore(), nullptr);
    EXPECT_TRUE(lobby->isKeyBackEnabled());
    // 1800 seconds is 30 minutes, counted from the fixture's start time, which this test leaves
    // alone.
    EXPECT_EQ(AnalyticsKeys::kDealEndTime.read(), std::to_string(kStartTime + 1800));
    EXPECT_TRUE(ZRVDeal::getInstance()->getCanSetDeal());

    // Built by hand on the lobby already open, since openOnLobby would open another one.
    store = BlackjackMarket::create(buyPageFullStore);
    lobby->setKeyBackEnable(false);
    lobby->addChild(store, 200);
    runFrame();
    DataModel::sharedDataModel()->setupArearsCoinsPop(lobby);
    runFrame();
    backKey();
    EXPECT_NE(openStore(), nullptr) << "the shared popup takes the back key";
    // With the popup removed, the same key press must now reach the store and close it.
    lobby->removeChildByTag(DataModel::kArearsPopupTag);
    runFrame();
    backKey();
    EXPECT_EQ(openStore(), nullptr);
    EXPECT_TRUE(lobby->isKeyBackEnabled());
}
