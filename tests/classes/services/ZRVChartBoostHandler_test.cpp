/*
 * Follows an interstitial from NDKManager::showAdvertisement to whoever shows it: the Java side
 * through the bridge, or the ad-network plug-in through ZRVChartBoostHandler. Sources written with
 * A go to Java and those with C to the plug-in, while the place, the buyer flag, the use count and
 * the won deals decide whether one is shown at all. Both ends are recorders, and shownBy turns
 * their records into one word and empties them. The UserDefault store carries counters and flags
 * between the steps of a test.
 */
#include "services/ZRVChartBoostHandler.h"

#include "ServicesFixture.h"
#include "engine/nodes/Layer.h"
#include "engine/storage/UserDefault.h"

using engine::Value;

namespace {
// The ad-network plug-in as the tests see it: what was asked of it.
class RecordingAdNetwork : public AdNetworkPlugin {
public:
    void init(const std::string& id, const std::string& signature) override {
        account = id + "/" + signature;
    }
    void setListener(ChartboostListener* l) override { listener = l; }
    void cacheInterstitial(const std::string& location) override { calls.push_back("cache " + location); }
    void showInterstitial(const std::string& location) override { calls.push_back("show " + location); }
    std::string account;
    ChartboostListener* listener = nullptr;
    std::vector<std::string> calls;
};

class AdvertisementTest : public ServicesFixture {
protected:
    // The plug-in has to be installed before the handler is created, because creation sets the
    // account and the listener and caches two locations. Those calls are then cleared, so a test
    // sees just what it causes itself.
    void SetUp() override {
        ServicesFixture::SetUp();
        AdNetworkPlugin::install(&ads);
        DataModel::sharedDataModel()->initiateVariables();
        manager = NDKManager::getInstance();
        ZRVChartBoostHandler::getInstance();
        ads.calls.clear();
        peer.calls.clear();
    }
    // The plug-in outlasts the game's singletons: the handler takes itself off as listener when
    // destroyed and needs the plug-in for that.
    void TearDown() override {
        ServicesFixture::TearDown();
        AdNetworkPlugin::install(nullptr);
    }
    void destroyGameSingletons() override {
        ZRVChartBoostHandler::destroyInstance();
        ServicesFixture::destroyGameSingletons();
    }
    static engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
    // The profile is destroyed after the flag is stored, so the next getInstance starts as a
    // buyer. Profile pointers fetched earlier are dangling from here on.
    void becomeBuyer() {
        store()->setBoolForKey("is_buyer", true);
        AppAnalyticsHandler::destroyInstance();
    }
    // "java", "plugin" or "none": where the last decision sent the player.
    std::string shownBy() {
        std::string by = "none";
        if (!peer.bridgeMessages().empty() && peer.bridgeMessages().back().asValueMap().at(
                                                  "calling_method_name") == Value("checkForAddvertisement"))
            by = "java";
        // The first call is compared, not the last, because the handler caches the location again
        // right after showing it.
        if (!ads.calls.empty() && ads.calls.front() == "show Game Screen") by = "plugin";
        peer.calls.clear();
        ads.calls.clear();
        return by;
    }
    RecordingAdNetwork ads;
    NDKManager* manager = nullptr;
};
}  // namespace

TEST_F(AdvertisementTest, CreationSetsThePluginUpAndCachesBothLocations) {
    ZRVChartBoostHandler::destroyInstance();
    EXPECT_EQ(ads.listener, nullptr);
    ZRVChartBoostHandler* handler = ZRVChartBoostHandler::getInstance();
    EXPECT_EQ(ads.account, "offline-ad-app-id/offline-ad-app-signature");
    EXPECT_EQ(ads.listener, handler);
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"cache Home Screen", "cache Game Screen"}));
    ads.calls.clear();
    // Even for the lobby the plug-in is asked for the Game Screen location, and the one just used
    // up is cached anew.
    handler->showAdv(NDKManager::kLobbyPlace);
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"show Game Screen", "cache Game Screen"}));
}

// A doubled letter asks for a use count of at least 2: "AA" shows nothing at 1 and goes to Java at
// 2, while a single "A" shows at 0. The stored "advertisement" value tells the outcome: 0 for
// none, 1 for the plug-in, 2 for Java.
TEST_F(AdvertisementTest, LobbySourceFollowsTheConfigurationAndTheUseCount) {
    ServerData* configuration = ServerData::getInstance();
    const struct {
        const char* source;
        int useCount;
        const char* shown;
        int stored;
    } cases[] = {
        {"W", 5, "none", 0},   {"AA", 1, "none", 0}, {"AA", 2, "java", 2},   {"A", 0, "java", 2},
        {"c", 0, "plugin", 1}, {"CC", 1, "none", 0}, {"cc", 3, "plugin", 1}, {"F", 0, "none", 0},
    };
    for (const auto& c : cases) {
        configuration->setserver_banner_advertisement(c.source);
        // Set again for each row, so that finding it false afterwards proves it was cleared, also
        // in rows where nothing is shown.
        configuration->setcoverAdvPending(true);
        store()->setIntegerForKey("kAppiraterUseCount", c.useCount);
        manager->showAdvertisement(NDKManager::kLobbyPlace);
        EXPECT_EQ(shownBy(), c.shown) << c.source << " use count " << c.useCount;
        EXPECT_EQ(store()->getIntegerForKey("advertisement", -1), c.stored) << c.source;
        EXPECT_FALSE(configuration->getcoverAdvPending());
    }
    // A buyer sees none and the launch interstitial stays as it was.
    becomeBuyer();
    configuration->setserver_banner_advertisement("A");
    configuration->setcoverAdvPending(true);
    manager->showAdvertisement(NDKManager::kLobbyPlace);
    EXPECT_EQ(shownBy(), "none");
    EXPECT_TRUE(configuration->getcoverAdvPending()) << "a buyer leaves it";
    manager->showAdvertisement(4242);
    EXPECT_EQ(shownBy(), "none");
}

// With a frequency of 2 the first won deal shows nothing and leaves the count at 1; the second
// shows the interstitial and sets the count back to 0.
TEST_F(AdvertisementTest, TableInterstitialWaitsForEnoughWonDeals) {
    ServerData* configuration = ServerData::getInstance();
    AppAnalyticsHandler* profile = AppAnalyticsHandler::getInstance();
    configuration->setserver_inside_advertisement("AA");
    configuration->setserver_frequency_of_ads(2);
    store()->setIntegerForKey("kAppiraterUseCount", 0);

    profile->updateTotalGamesWin();
    manager->showAdvertisement(NDKManager::kTablePlace);
    EXPECT_EQ(shownBy(), "none");
    EXPECT_EQ(profile->getgames_won_since_advert(), 1);

    profile->updateTotalGamesWin();
    // Any value other than 0 would do; it makes the reset checked below visible.
    store()->setIntegerForKey("no_games_show_advert", 7);
    manager->showAdvertisement(NDKManager::kTablePlace);
    EXPECT_EQ(shownBy(), "java") << "no use-count condition at the table";
    EXPECT_EQ(profile->getgames_won_since_advert(), 0);
    EXPECT_EQ(store()->getIntegerForKey("no_games_show_advert", -1), 0);
    EXPECT_TRUE(store()->getBoolForKey("adv_shown_in_session", false));

    // Frequency 0: after every deal.
    configuration->setserver_frequency_of_ads(0);
    configuration->setserver_inside_advertisement("C");
    for (int deal = 0; deal < 3; ++deal) {
        manager->showAdvertisement(NDKManager::kTablePlace);
        EXPECT_EQ(shownBy(), "plugin");
    }

    // A buyer: nothing, and the won deals keep counting.
    becomeBuyer();
    // Fetched again because becomeBuyer destroyed the instance the pointer referred to.
    profile = AppAnalyticsHandler::getInstance();
    profile->updateTotalGamesWin();
    profile->updateTotalGamesWin();
    manager->showAdvertisement(NDKManager::kTablePlace);
    EXPECT_EQ(shownBy(), "none");
    EXPECT_EQ(profile->getgames_won_since_advert(), 2);
}

TEST_F(AdvertisementTest, DisplayAtTheTableCountsTowardsTheSessionAndTheTotal) {
    ZRVChartBoostHandler* handler = ZRVChartBoostHandler::getInstance();
    store()->setBoolForKey("adv_shown_in_session", false);
    handler->onChartboostDisplay(AdNetworkPlugin::kGameScreen);
    EXPECT_TRUE(store()->getBoolForKey("adv_on_screen", false));
    // The fallback is the opposite of the expected value, so a missing key would fail the check as
    // well.
    EXPECT_FALSE(store()->getBoolForKey("adv_shown_in_session", true)) << "not at the table";
    EXPECT_EQ(store()->getIntegerForKey("ads_flush_count", 0), 0);

    // This child, added with 10003, is the one thing that changes between the displays: from here
    // on they count as shown at the table.
    scene->addChild(engine::Layer::create(), 0, 10003);
    handler->onChartboostDisplay(AdNetworkPlugin::kGameScreen);
    handler->onChartboostDisplay(AdNetworkPlugin::kGameScreen);
    EXPECT_TRUE(store()->getBoolForKey("adv_shown_in_session", false));
    EXPECT_EQ(store()->getIntegerForKey("ads_flush_count", 0), 2);
    EXPECT_TRUE(handler->onChartboostShouldDisplay(AdNetworkPlugin::kHomeScreen));
}
