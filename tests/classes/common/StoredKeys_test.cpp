#include "common/StoredKeys.h"

#include <gtest/gtest.h>

#include "classes/player/PlayerStoreFixture.h"
#include "services/AppAnalyticsHandler.h"

namespace {

class StoredKeysTest : public PlayerStoreFixture {};

// The keys whose absent value is not the store's own zero: a fresh player reads these.
TEST_F(StoredKeysTest, AbsentKeysReadTheirOwnDefaults) {
    EXPECT_EQ(BonusTimerKeys::kBonusStarted.read(), -1);
    EXPECT_EQ(AdvertKeys::kRateStars.read(), -1);
    EXPECT_TRUE(AnalyticsKeys::kSound.read());
    EXPECT_TRUE(AnalyticsKeys::kMusic.read());
    EXPECT_EQ(BonusTimerKeys::kHourlyBonusStart.read(), "0");
    EXPECT_EQ(UserDefaultsKeys::kTotalChips.read(), "");
    EXPECT_FALSE(isBuyer());
}

// What a key writes is what an earlier build of the game wrote: the same text under the same
// name and type, so stored files stay readable both ways.
TEST_F(StoredKeysTest, WritesLandUnderTheStoredNameAndType) {
    UserDefaultsKeys::kTotalChips.write("5000");
    ChallengeKeys::kCoinsBet.write(2500);
    UserDefaultsKeys::kGamesWon.write(7.0);
    AnalyticsKeys::kProductPrice.write(2.99f);
    AdvertKeys::kOnScreen.write(true);
    ServerDataKeys::kBuyerBiasingBudget.write(3, store());

    EXPECT_EQ(store()->getStringForKey("total_chips"), "5000");
    EXPECT_EQ(store()->getIntegerForKey("total_Bet_Placed"), 2500);
    EXPECT_EQ(store()->getDoubleForKey("i_games_win"), 7.0);
    EXPECT_FLOAT_EQ(store()->getFloatForKey("product_price"), 2.99f);
    EXPECT_TRUE(store()->getBoolForKey("adv_on_screen"));
    EXPECT_EQ(store()->getIntegerForKey("buyer_biasing_games"), 3);

    store()->setIntegerForKey("android_close_rating", 4);
    store()->setStringForKey("bonus_day", "1709632800");
    EXPECT_EQ(AdvertKeys::kRateClosedCount.read(), 4);
    EXPECT_EQ(BonusTimerKeys::kDailyBonusStart.read(), "1709632800");
}

// One buyer flag: the profile, the configuration and the screens all read the stored one, also
// when the Java side wrote it after the profile was loaded.
TEST_F(StoredKeysTest, EveryReaderSeesTheStoredBuyerFlag) {
    AppAnalyticsHandler* profile = AppAnalyticsHandler::getInstance();
    EXPECT_FALSE(profile->getis_buyer());
    store()->setBoolForKey("is_buyer", true);
    EXPECT_TRUE(isBuyer());
    EXPECT_TRUE(profile->getis_buyer());

    restart();
    store()->setBoolForKey("is_buyer", false);
    AppAnalyticsHandler::getInstance()->updateBuyerUserStatus();
    EXPECT_TRUE(store()->getBoolForKey("is_buyer"));
    EXPECT_TRUE(isBuyer());
}

}  // namespace
