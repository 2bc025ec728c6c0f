/*
 * Checks the analytics profile: the record it builds for the service, the counters it keeps in the
 * store, and its answers to messages from the platform side. The profile reads the store when it
 * is created, so tests that change stored values directly destroy it and fetch a new one. Incoming
 * messages go through deliver(), which also runs a frame, and outgoing ones are read from the fake
 * peer. Records are compared after parsing, so the types count as well as the values.
 */
#include "services/AppAnalyticsHandler.h"

#include "ServicesFixture.h"
#include "engine/base/Log.h"
#include "engine/storage/UserDefault.h"
#include "player/PlayerProfile.h"

using engine::Value;
using engine::ValueMap;

namespace {
class AppAnalyticsTest : public ServicesFixture {
protected:
    // The profile is fetched last because its creation already sends a request over the bridge and
    // stores the first deal, so the data model and the bridge should be in place by then.
    void SetUp() override {
        ServicesFixture::SetUp();
        DataModel::sharedDataModel()->initiateVariables();
        NDKManager::getInstance();
        profile = AppAnalyticsHandler::getInstance();
    }
    static engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
    // Parses the text that would be posted, so a test sees what the receiver gets, including
    // whether a number was sent as a number or as text.
    ValueMap record(bool appState) {
        Value value;
        EXPECT_TRUE(engine::json::parse(profile->buildAnalyticsRecord(appState), value));
        return value.asValueMap();
    }
    // The effects of a message are checked after a frame has run, so a test can look at them as
    // soon as this returns.
    void deliver(const std::string& text) {
        NDKHelper::receiveMessage(text);
        runFrames(1);
    }
    // Not owned here. After destroyInstance() it points to a deleted profile until a test assigns
    // the new one.
    AppAnalyticsHandler* profile = nullptr;
};
}  // namespace

TEST_F(AppAnalyticsTest, CreationAsksForTheDeviceAndSeedsTheDeal) {
    std::vector<Value> sent = peer.bridgeMessages();
    ASSERT_EQ(sent.size(), 1u);
    // The request carries only the method name, with no entry for parameters.
    EXPECT_EQ(sent[0], Value(ValueMap{{"calling_method_name", "getAnalyticsEvents"}}));
    EXPECT_EQ(store()->getStringForKey("deal_product_id", ""), "3");
    EXPECT_EQ(store()->getStringForKey("deal_reward_chips", ""), "5500000");
    // The default is true, so this passes only if creation really stored false.
    EXPECT_FALSE(store()->getBoolForKey("adv_shown_in_session", true));
}

TEST_F(AppAnalyticsTest, RecordCarriesTheProfileAsTheServiceReadsIt) {
    store()->setIntegerForKey("level", 7);
    store()->setIntegerForKey("Split_game_count", 2);
    // The level and the split count were written straight to the store. A new profile has to be
    // created to load them.
    AppAnalyticsHandler::destroyInstance();
    profile = AppAnalyticsHandler::getInstance();
    // Five billion does not fit 32 bits; the amount is kept in 64 bits and sent as decimal text.
    profile->updateTotalBetAmount(5000000000ull);
    profile->updateBlackJackWin();
    profile->updateLastPlayTable(2);
    // 9 is not a known table, so the theme stays at the one set by 2.
    profile->updateLastPlayTable(9);

    ValueMap posted = record(false);
    EXPECT_EQ(posted.at("level"), Value(0)) << "always 0";
    EXPECT_EQ(posted.at("logged_as"), Value(0));
    EXPECT_EQ(posted.at("app_state"), Value("0"));
    EXPECT_EQ(record(true).at("app_state"), Value("1"));
    EXPECT_EQ(posted.at("total_bet_amount"), Value("5000000000"));
    EXPECT_EQ(posted.at("coins"), Value("5000"));
    EXPECT_EQ(posted.at("last_played_theme"), Value("MEDIUM_BET_TABLE"));
    EXPECT_EQ(posted.at("development"), Value(1));
    EXPECT_EQ(posted.at("device_type"), Value(2));
    EXPECT_EQ(posted.at("app_name"), Value("Cardoria"));
    EXPECT_EQ(posted.at("security_token"), Value(BuildSettings::getInstance()->getSecurityToken()));
    EXPECT_EQ(posted.at("dollars_spent").getType(), Value::Type::DOUBLE);

    // The custom data is JSON text inside the JSON record, not a nested object, so it takes a
    // second parse to reach the counters.
    ASSERT_EQ(posted.at("custom_data").getType(), Value::Type::STRING);
    Value custom;
    ASSERT_TRUE(engine::json::parse(posted.at("custom_data").asString(), custom));
    ASSERT_EQ(custom.getType(), Value::Type::MAP);
    EXPECT_EQ(custom.asValueMap().at("blackJack_count"), Value(1));
    EXPECT_EQ(custom.asValueMap().at("split_games"), Value(2));

    // A login shows from then on.
    deliver(R"({"calling_method_name":"FacebookLoginSucessfully"})");
    EXPECT_EQ(record(true).at("logged_as"), Value(1));
}

TEST_F(AppAnalyticsTest, PostGoesToTheMainActivityAndItsLogLineHasNoToken) {
    std::vector<std::string> lines;
    engine::logging::setSink([&lines](const std::string& line) { lines.push_back(line); });
    profile->postAppAnalyticsToServer(true);
    engine::logging::setSink(nullptr);

    ASSERT_EQ(postedRecords().size(), 1u);
    EXPECT_EQ(peer.calls.back().classPath, BuildSettings::getInstance()->getMainActivityClass());
    const std::string token = BuildSettings::getInstance()->getSecurityToken();
    bool logged = false;
    for (const std::string& line : lines) {
        // The token must not appear in any line logged while posting, not just in the one that
        // prints the record.
        EXPECT_EQ(line.find(token), std::string::npos) << line;
        // rfind with position 0 matches only at the start of the line, which picks out the line
        // printing the record.
        if (line.rfind("paramters of Analytic {", 0) == 0) {
            logged = true;
            EXPECT_EQ(line.find("security_token"), std::string::npos) << line;
        }
    }
    // Without this the checks in the loop would also pass if the record had never been logged.
    EXPECT_TRUE(logged);
}

// Stored ids that are not UTF-8 used to drop "unique_id" and "device_uid" from the record without a
// word; they are sent with the stray bytes escaped, and the log says which entry and why.
TEST_F(AppAnalyticsTest, IdsThatAreNotUtf8AreSentEscapedAndTheLogSaysSo) {
    // The bytes FF and FE occur nowhere in UTF-8. In the second id C3 A9 is a valid two-byte
    // character, while the C3 at the end starts another one that never comes.
    store()->setStringForKey("uniqueId", "dev\xFF\xFE-1");
    store()->setStringForKey("device_unique_id", "caf\xC3\xA9\xC3");
    AppAnalyticsHandler::destroyInstance();
    profile = AppAnalyticsHandler::getInstance();
    std::vector<std::string> lines;
    engine::logging::setSink([&lines](const std::string& line) { lines.push_back(line); });
    ValueMap posted = record(true);
    engine::logging::setSink(nullptr);
    // Only the stray bytes turn into a backslash, an x and two hex digits. The valid pair in the
    // second id goes through unchanged.
    EXPECT_EQ(posted.at("unique_id"), Value("dev\\xFF\\xFE-1"));
    EXPECT_EQ(posted.at("device_uid"), Value("caf\xC3\xA9\\xC3"));
    int reasons = 0;
    for (const std::string& line : lines) {
        if (line.find("is not UTF-8") == std::string::npos) continue;
        ++reasons;
        EXPECT_TRUE(line.find("\"unique_id\"") != std::string::npos ||
                    line.find("\"device_uid\"") != std::string::npos)
            << line;
    }
    // One reason for each damaged id, and none for the other entries of the record.
    EXPECT_EQ(reasons, 2);
}

TEST_F(AppAnalyticsTest, BonusCoinsReplaceTheArrearsWithinTheIntRangeOnly) {
    // Only a positive number that fits an int replaces the arrears. Zero, a negative amount, five
    // billion and a number in quotes leave the 200, while 2147483647, the largest int, is still
    // accepted.
    const struct {
        const char* bonus;
        int arrears;
    } cases[] = {
        {"300", 300},        {"0", 200},       {"-6000", 200},
        {"5000000000", 200}, {"\"300\"", 200}, {"2147483647", 2147483647},
    };
    for (const auto& c : cases) {
        store()->setIntegerForKey("arear_coins", 200);
        // The bonus is pasted in as raw JSON, which is how the quoted case arrives as a string and
        // the others as numbers.
        deliver(std::string(
                    R"({"calling_method_name":"reciveAnalyticsRequestResponse","calling_method_params":)") +
                R"({"bonus_coins":)" + c.bonus + "}}");
        EXPECT_EQ(store()->getIntegerForKey("arear_coins", 0), c.arrears) << c.bonus;
    }
    EXPECT_NE(scene->getChildByTag(DataModel::kArearsPopupTag), nullptr) << "the popup offers them";
}

TEST_F(AppAnalyticsTest, DeviceDescriptionKeepsOnlyTextEntries) {
    // The model is a number, so it alone is skipped while the text entries beside it are stored.
    // The second message has a list for its parameters and must leave the stored values untouched.
    deliver(R"({"calling_method_name":"receiveAppAnalyticsData","calling_method_params":)"
            R"({"appVersion":"2.1","deviceName":"Pixel","deviceModel":7,"uniqueId":"u-1"}})");
    deliver(R"({"calling_method_name":"receiveAppAnalyticsData","calling_method_params":["x"]})");
    EXPECT_EQ(store()->getStringForKey("appVersion", ""), "2.1");
    EXPECT_EQ(store()->getStringForKey("deviceName", ""), "Pixel");
    // The default "none" coming back shows that nothing was stored for the model, not even the
    // text "7".
    EXPECT_EQ(store()->getStringForKey("deviceModel", "none"), "none");
    ValueMap posted = record(true);
    EXPECT_EQ(posted.at("unique_id"), Value("u-1"));
    EXPECT_EQ(posted.at("app_version"), Value("2.1"));
}

TEST_F(AppAnalyticsTest, AcceptedInvitationsMoveIntoTheRewardedIds) {
    // These are the ids invited earlier. A friend list that contains them means that both
    // invitations were accepted.
    store()->setStringForKey("previous_RequestIds", "7,9,");
    deliver(R"({"calling_method_name":"UserFacebookFriendsList","calling_method_params":{"data":[)"
            R"({"id":"7","name":"Ann"},{"id":"9","name":"Bo"}]}})");
    EXPECT_EQ(profile->getnewly_accepted_ids(), "7,9,");
    // Moves the ids to the stored rewarded list and empties the pending one in the same call.
    profile->updateFacebookFriendsId();
    EXPECT_EQ(store()->getStringForKey("unique_Id_fbFriends", ""), "7,9,");
    EXPECT_EQ(profile->getnewly_accepted_ids(), "");
}

TEST_F(AppAnalyticsTest, CountersAndAmountsAreStoredAsTheyChange) {
    profile->updateTotalGamesPlayed();
    profile->updateTotalGamesWin();
    profile->updateTotalGamesWin();
    profile->updateTotalGamesLose();
    profile->updateUncompleteGames(1);
    // The argument is added to the count, not stored in its place: 1 + 3 gives the 4 expected
    // below.
    profile->updateUncompleteGames(3);
    profile->raiseMaximumBet(500);
    // A lower bet leaves the maximum at 500.
    profile->raiseMaximumBet(200);
    profile->updateInAppPurchaseProductPrice(4.99);
    profile->updateBuyerUserStatus();
    EXPECT_EQ(store()->getIntegerForKey("total_games_played", 0), 1);
    EXPECT_EQ(store()->getIntegerForKey("total_games_win", 0), 2);
    EXPECT_EQ(store()->getIntegerForKey("total_games_loose", 0), 1);
    EXPECT_EQ(store()->getIntegerForKey("uncomplete_games", 0), 4);
    EXPECT_EQ(store()->getStringForKey("maximum_bet_amt", ""), "500");
    // Each win is counted in three places: the stored total, the wins since the last advert, and
    // the player's statistics.
    EXPECT_EQ(profile->getgames_won_since_advert(), 2);
    EXPECT_EQ(UserDefaultsClass::getInstance()->getGamesWon(), 2);
    EXPECT_TRUE(store()->getBoolForKey("is_buyer", false));
    // The price arrives as a double and is stored as a float, so the comparison needs a tolerance.
    EXPECT_NEAR(store()->getFloatForKey("dollars_spent", 0), 4.99f, 1e-4);

    // A new profile must load the same values, which shows that they did not live only in the old
    // object.
    AppAnalyticsHandler::destroyInstance();
    profile = AppAnalyticsHandler::getInstance();
    EXPECT_TRUE(profile->getis_buyer());
    EXPECT_EQ(profile->getmaximum_bet_amt(), 500u);
    EXPECT_EQ(profile->getuncomplete_games(), 4);
}

// The coins and the stored records reach the profile through the hook it installs while it
// exists; once it is gone they write only the stored mirror, which the next profile reads back.
TEST_F(AppAnalyticsTest, RecordsTellTheProfileOnlyWhileItExists) {
    store()->setStringForKey("total_chips", "");  // no stored balance: a new player
    DataModel::sharedDataModel()->initiateVariables();
    EXPECT_EQ(record(false)["new_user"].asInt(), 1);
    // Setting the balance raises the high-water mark, and the installed hook passes the 90,000 on
    // to the profile at once.
    UserDefaultsClass::getInstance()->setTotalCoinsOnGame(90000);
    EXPECT_EQ(profile->getmaximum_coins_reached(), 90000u);

    AppAnalyticsHandler::destroyInstance();
    // Destroying the profile also takes the hook away; otherwise the next balance would be
    // reported to a deleted object.
    EXPECT_EQ(PlayerProfile::installed(), nullptr);
    UserDefaultsClass::getInstance()->setTotalCoinsOnGame(95000);
    EXPECT_EQ(store()->getStringForKey("maximum_coins_reached"), "95000");

    profile = AppAnalyticsHandler::getInstance();
    EXPECT_EQ(PlayerProfile::installed(), profile);
    // The 95,000 was stored while no profile existed, so the new one can only have it from the
    // store.
    EXPECT_EQ(profile->getmaximum_coins_reached(), 95000u);
}
