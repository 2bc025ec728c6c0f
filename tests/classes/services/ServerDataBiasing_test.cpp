#include <string>

#include "ServicesFixture.h"
#include "engine/base/Random.h"
#include "engine/storage/UserDefault.h"
#include "services/ServerData.h"

namespace {
class BiasingTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        engine::random::seed(11);
    }
    static engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
    static int stored(const char* key) { return store()->getIntegerForKey(key, -99); }
    // The player as the next deal sees them: balance, buyer flag and launch count, with a fresh
    // configuration holder reading the stored counters.
    ServerData* player(uint64_t balance, bool buyer, double launches = 1) {
        store()->setStringForKey("total_chips", std::to_string(balance));
        store()->setBoolForKey("is_buyer", buyer);
        store()->setDoubleForKey("session_count", launches);
        DataModel::destroyInstance();
        DataModel::sharedDataModel()->initiateVariables();
        AppAnalyticsHandler::destroyInstance();
        ServerData::destroyInstance();
        return ServerData::getInstance();
    }
    static int countBiased(ServerData* data, int calls) {
        int biased = 0;
        for (int i = 0; i < calls; ++i) biased += data->doBiasing() ? 1 : 0;
        return biased;
    }
};
}  // namespace

TEST_F(BiasingTest, NoConfigurationNoBiasing) {
    ServerData* data = player(1000, false);
    EXPECT_EQ(countBiased(data, 500), 0);
    EXPECT_EQ(data->getbiasedGamesPlayed(), 0);
    EXPECT_EQ(stored("total_played_biasing_games"), -99) << "nothing counted";
}

TEST_F(BiasingTest, DrawIsOneInNineThenOneInTwelveOverAWindowOfForty) {
    ServerData* data = player(1000, false);
    const int draws = 40000;
    int firstHalf = 0, secondHalf = 0;
    for (int i = 0; i < draws; ++i) {
        firstHalf += data->checkBiasingCondition(40, 1 + i % 20) ? 1 : 0;
        secondHalf += data->checkBiasingCondition(40, 21 + i % 20) ? 1 : 0;
    }
    // Three standard deviations are about 0.005 at these counts.
    EXPECT_NEAR(double(firstHalf) / draws, 1.0 / 9.0, 0.008);
    EXPECT_NEAR(double(secondHalf) / draws, 1.0 / 12.0, 0.008);
    EXPECT_FALSE(data->checkBiasingCondition(40, 41));
    EXPECT_FALSE(data->checkBiasingCondition(0, 1));
}

TEST_F(BiasingTest, NewPlayerWindowCountsEachSeatDealAndClosesAfterTheTuningLevel) {
    ServerData* data = player(1000, false);
    data->setserver_machine_tunning_level(40);
    int biased = countBiased(data, 40);
    EXPECT_EQ(data->getbiasedGamesPlayed(), 40);
    EXPECT_EQ(stored("total_played_biasing_games"), 40);
    EXPECT_LE(biased, 40);
    // At the level: one more call is counted and false, then nothing is counted any more.
    EXPECT_FALSE(data->doBiasing());
    EXPECT_EQ(stored("total_played_biasing_games"), 41);
    EXPECT_EQ(countBiased(data, 200), 0);
    EXPECT_EQ(stored("total_played_biasing_games"), 41);

    // The counter survives a restart.
    data = player(1000, false);
    EXPECT_EQ(data->getbiasedGamesPlayed(), 41);
}

TEST_F(BiasingTest, SomeSeatDealsOfTheWindowAreBiased) {
    int biased = 0;
    for (int run = 0; run < 20; ++run) {
        store()->setIntegerForKey("total_played_biasing_games", 0);
        ServerData* data = player(1000, false);
        data->setserver_machine_tunning_level(40);
        biased += countBiased(data, 40);
    }
    // 800 seat-deals, about 1/9 of 400 plus 1/12 of 400 (78) expected.
    EXPECT_GT(biased, 40);
    EXPECT_LT(biased, 125);
}

// The decision itself over many windows: each seat-deal's place in its window sets its chance, 1 in
// 9 in the first half and 1 in 12 in the second, and none after the window. A new player's window
// is the tuning level (40); a buyer's is the allowance of the purchase (40 / 4 = 10).
TEST_F(BiasingTest, EachHalfOfAWindowIsBiasedAtItsOwnRate) {
    const struct {
        bool buyer;
        int window;
    } cases[] = {{false, 40}, {true, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.buyer ? "buyer window" : "new-player window");
        store()->setIntegerForKey("buyer_biasing_games", c.window);
        ServerData* data = player(1000, c.buyer);
        data->setserver_machine_tunning_level(40);
        data->setserver_machine_tunning_buyer(4);
        const int windows = 8000 / c.window;  // 4000 seat-deals in each half
        int firstHalf = 0, secondHalf = 0, after = 0;
        for (int w = 0; w < windows; ++w) {
            // The counters as a fresh player (or a fresh purchase) finds them.
            data->setbiasedGamesPlayed(0);
            data->setbuyerBiasedGamesPlayed(0);
            for (int place = 1; place <= c.window + 5; ++place) {
                const bool biased = data->doBiasing();
                if (place <= c.window / 2) {
                    firstHalf += biased ? 1 : 0;
                } else if (place <= c.window) {
                    secondHalf += biased ? 1 : 0;
                } else {
                    after += biased ? 1 : 0;
                }
            }
        }
        const double perHalf = double(windows) * c.window / 2;
        // Three standard deviations are about 0.015 at these counts; the two rates are 0.028 apart.
        EXPECT_NEAR(firstHalf / perHalf, 1.0 / 9.0, 0.015);
        EXPECT_NEAR(secondHalf / perHalf, 1.0 / 12.0, 0.015);
        EXPECT_GT(firstHalf, secondHalf);
        EXPECT_EQ(after, 0);
        // Each window counts its seat-deals and one more, which closes it.
        EXPECT_EQ(c.buyer ? data->getbuyerBiasedGamesPlayed() : data->getbiasedGamesPlayed(), c.window + 1);
    }
}

TEST_F(BiasingTest, RichPlayerClosesEveryWindow) {
    store()->setIntegerForKey("buyer_biasing_games", 10);
    store()->setIntegerForKey("total_played_biasing_games_copy", 3);
    ServerData* data = player(50000001, false);
    data->setserver_machine_tunning_level(40);
    EXPECT_FALSE(data->doBiasing());
    EXPECT_EQ(data->getserver_machine_tunning_level(), 0u);
    EXPECT_TRUE(data->getloyalBiasingStarted());
    EXPECT_EQ(data->getbuyerBiasedGamesPlayed(), 3) << "kept in memory";
    EXPECT_EQ(stored("buyer_biasing_games"), 0);
    EXPECT_EQ(stored("total_played_biasing_games_copy"), 0);
    EXPECT_EQ(stored("loyal_user_biasing_game"), 0);
    EXPECT_EQ(stored("total_played_biasing_games_loyal_user"), 1);

    // Poorer again, a later launch with a fresh configuration: the new-player window stays shut.
    data = player(1000, false);
    data->setserver_machine_tunning_level(40);
    EXPECT_EQ(countBiased(data, 300), 0);
    EXPECT_EQ(data->getbiasedGamesPlayed(), 0);
}

TEST_F(BiasingTest, BuyerWindowFollowsTheAllowanceOfThePurchase) {
    // Buyer tuning 0: never, whatever the allowance says.
    store()->setIntegerForKey("buyer_biasing_games", 10);
    ServerData* data = player(1000, true);
    data->setserver_machine_tunning_level(40);
    EXPECT_EQ(countBiased(data, 100), 0);
    EXPECT_EQ(data->getbuyerBiasedGamesPlayed(), 0);

    data->setserver_machine_tunning_buyer(4);
    countBiased(data, 11);
    EXPECT_EQ(data->getbuyerBiasedGamesPlayed(), 11);
    EXPECT_EQ(stored("total_played_biasing_games_copy"), 11);
    EXPECT_EQ(countBiased(data, 100), 0);
    EXPECT_EQ(data->getbuyerBiasedGamesPlayed(), 11) << "past the window nothing is counted";

    // A purchase opens a fresh buyer window.
    AppAnalyticsHandler::getInstance()->updateBuyerUserStatus();
    EXPECT_EQ(data->getbuyerBiasedGamesPlayed(), 0);
    EXPECT_EQ(stored("total_played_biasing_games_copy"), 0);
}

TEST_F(BiasingTest, LoyalRuleArmsOnceAndBiasesNothing) {
    ServerData* data = player(300000, false, 80);
    data->setserver_machine_tunning_level(40);
    data->setserver_machine_tunning_loyal_user(1);
    EXPECT_FALSE(data->doBiasing());
    EXPECT_TRUE(data->getloyalBiasingStarted());
    EXPECT_EQ(stored("loyal_user_biasing_game"), 0);
    EXPECT_EQ(stored("total_played_biasing_games_loyal_user"), 1);
    EXPECT_EQ(countBiased(data, 300), 0);
    EXPECT_EQ(data->getbiasedGamesPlayed(), 0) << "the new-player window is closed for good";

    // A launch count that is not a multiple of the level does not arm it.
    store()->setIntegerForKey("total_played_biasing_games_loyal_user", 0);
    data = player(300000, false, 81);
    data->setserver_machine_tunning_level(40);
    data->setserver_machine_tunning_loyal_user(1);
    data->doBiasing();
    EXPECT_FALSE(data->getloyalBiasingStarted());
    EXPECT_EQ(data->getbiasedGamesPlayed(), 1);
}
