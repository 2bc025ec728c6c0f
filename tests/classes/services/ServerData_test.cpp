/*
 * Feeds configuration answers to the ServerData singleton, as plain text or through a fake HTTP
 * transport, and checks the values and the deal result that follow. An accepted answer replaces
 * the values and makes ZRVDeal hold 0 or 1 for a deal, or -2 when the player's flag is "0"; a
 * refused one leaves the values alone and gives -1. Singletons and the UserDefault store keep
 * state between calls, so table rows that need a fresh start destroy the former and rewrite the
 * latter first.
 */
#include "services/ServerData.h"

#include "ServicesFixture.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/storage/UserDefault.h"

using engine::Value;
using engine::network::FakeHttpTransport;

namespace {
// The base SetUp has to run first, as it loads the settings and installs the fake transport. A
// test that destroys ServerData must fetch data again, because the pointer does not follow the new
// instance.
class ServerDataTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        data = ServerData::getInstance();
    }
    static engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
    // A configuration answer as the service sends it: an array holding one object.
    bool apply(const std::string& members) { return data->applyConfigurationText("[{" + members + "}]"); }
    int dealData() const { return ZRVDeal::getInstance()->getLastDealData(); }
    ServerData* data = nullptr;
};
}  // namespace

// Two sets of defaults exist: the start values, in force until an answer is accepted, and those an
// accepted answer gives to keys it lacks. An empty object therefore moves server_false_win from 15
// to 10 and server_buy_page from 3 to 1.
TEST_F(ServerDataTest, StartValuesDifferFromTheDefaultsOfAnAnswerWithoutKeys) {
    EXPECT_EQ(data->getserver_false_win(), 15);
    EXPECT_EQ(data->getserver_machine_tunning_level(), 0u);
    EXPECT_EQ(data->getserver_buy_page(), 3);
    EXPECT_EQ(data->getserver_frequency_of_ads(), 5);
    EXPECT_EQ(data->getserver_after_xgames_show_specialpopup(), 50);
    EXPECT_EQ(data->getserver_banner_advertisement(), "W");
    EXPECT_EQ(data->getserver_inside_advertisement(), "F");

    ASSERT_TRUE(apply(""));
    EXPECT_EQ(data->getserver_false_win(), 10);
    EXPECT_EQ(data->getserver_machine_tunning_level(), 10000u);
    EXPECT_EQ(data->getserver_buy_page(), 1);
    EXPECT_EQ(data->getserver_frequency_of_ads(), 0);
    EXPECT_EQ(data->getserver_after_xgames_show_specialpopup(), 0);
    EXPECT_EQ(data->getserver_banner_advertisement(), "F");
    EXPECT_EQ(data->getserver_inside_advertisement(), "");
    EXPECT_EQ(data->getserver_deal_buyer_flag(), "2");
}

// No row builds on the one before: after buy page "abc" gave 0, the next row lacks the key and
// reads 1 again. Text is read as far as it is a number, so "2x" gives 2. server_false_win also has
// a range rule: "1" and "-3" fall back to 10, while "0" and "3" stand.
TEST_F(ServerDataTest, ValuesAreTextAndAnythingElseTakesTheDefault) {
    const struct {
        const char* members;
        int falseWin;
        uint64_t tuning;
        long buyPage;
        int notText;  // log lines about values that are not text
    } cases[] = {
        {R"("server_false_win":"1")", 10, 10000, 1, 0},
        {R"("server_false_win":"-3")", 10, 10000, 1, 0},
        {R"("server_false_win":"0")", 0, 10000, 1, 0},
        {R"("server_false_win":"3")", 3, 10000, 1, 0},
        {R"("server_false_win":0,"server_machine_tunning_level":40,"server_buy_page":2)", 10, 10000, 1, 3},
        {R"("server_machine_tunning_level":"40","server_buy_page":"2x")", 10, 40, 2, 0},
        {R"("server_machine_tunning_level":"0","server_buy_page":"abc")", 10, 0, 0, 0},
        {R"("server_machine_tunning_level":"8589934592")", 10, 8589934592u, 1, 0},
        {R"("server_buy_page":null,"server_false_win":["5"])", 10, 10000, 1, 2},
    };
    std::vector<std::string> lines;
    engine::logging::setSink([&lines](const std::string& line) { lines.push_back(line); });
    for (const auto& c : cases) {
        // Emptied for each row so that the count belongs to this answer alone: three lines for the
        // bare numbers, two for the null and the array.
        lines.clear();
        ASSERT_TRUE(apply(c.members)) << c.members;
        int notText = 0;
        for (const std::string& line : lines)
            notText += line.find("is not text") != std::string::npos ? 1 : 0;
        EXPECT_EQ(notText, c.notText) << c.members;
        EXPECT_EQ(data->getserver_false_win(), c.falseWin) << c.members;
        // 8589934592 is 2 to the power 33, so the level must stay 64 bits wide all the way; cut to
        // 32 bits it would read 0.
        EXPECT_EQ(data->getserver_machine_tunning_level(), c.tuning) << c.members;
        EXPECT_EQ(data->getserver_buy_page(), c.buyPage) << c.members;
    }
    engine::logging::setSink(nullptr);
    ASSERT_TRUE(
        apply(R"("server_show_special_popup_2":"TRUE","server_happy_hour":"4","server_happy_hours":"9")"));
    EXPECT_TRUE(data->getserver_show_special_popup_2());
    // The 4 comes from the key server_happy_hour; the plural key next to it, holding 9, does not
    // win.
    EXPECT_EQ(data->getserver_happy_hours(), 4);
}

// Level and launch count turn the letters into a decision. "L" becomes "A" at level 5 but stays
// "L", with nothing pending, at level 4. A single "c" is pending from the first launch on, whereas
// a doubled letter waits for the second: "AA" fails at session count 1 and "aa" passes at 2.
TEST_F(ServerDataTest, CoverSourceDecidesTheLaunchInterstitialOncePerLaunch) {
    store()->setIntegerForKey("level", 4);
    ASSERT_TRUE(apply(R"("server_cover_advertisement":"l")"));
    EXPECT_EQ(data->getserver_cover_advertisement(), "l");
    EXPECT_FALSE(data->getcoverAdvPending());

    // Only the first answer of a launch decides: a later "A" does not set it.
    ASSERT_TRUE(apply(R"("server_cover_advertisement":"A")"));
    EXPECT_FALSE(data->getcoverAdvPending());

    const struct {
        int level;
        double launches;
        const char* cover;
        const char* applied;
        bool pending;
    } launches[] = {
        {5, 1, "L", "A", true}, {4, 1, "L", "L", false},  {0, 1, "AA", "AA", false}, {0, 2, "aa", "aa", true},
        {0, 1, "c", "c", true}, {0, 3, "CC", "CC", true}, {0, 3, "W", "W", false},
    };
    for (const auto& c : launches) {
        // A new instance stands for a new launch, since the decision is remembered in the object.
        // Level and session count must be stored before the answer is applied, or the row would be
        // judged by the previous row's numbers.
        ServerData::destroyInstance();
        data = ServerData::getInstance();
        store()->setIntegerForKey("level", c.level);
        store()->setDoubleForKey("session_count", c.launches);
        ASSERT_TRUE(apply(std::string(R"("server_cover_advertisement":")") + c.cover + "\""));
        EXPECT_EQ(data->getserver_cover_advertisement(), c.applied) << c.cover;
        EXPECT_EQ(data->getcoverAdvPending(), c.pending) << c.cover << " launch " << c.launches;
        EXPECT_TRUE(data->getCoverAdvCalled());
    }
}

// Each group obeys its own flag alone: a buyer whose flag is "0" gets -2 although the other flag
// is "1". Without any flag there is still a deal, 1 for a buyer and 0 for anyone else.
TEST_F(ServerDataTest, DealFlagsPickTheDealForBuyersAndOthers) {
    const struct {
        bool buyer;
        const char* members;
        int deal;
    } cases[] = {
        {false, "", 0},
        {true, "", 1},
        {false, R"("server_deal_nonbuyer_flag":"0")", -2},
        {true, R"("server_deal_buyer_flag":"0","server_deal_nonbuyer_flag":"1")", -2},
        {true, R"("server_deal_buyer_flag":"1")", 1},
        {false, R"("server_deal_buyer_flag":"1","server_deal_nonbuyer_flag":"2")", 0},
    };
    for (const auto& c : cases) {
        // Both are dropped so that neither the deal nor the buyer state of the previous row
        // carries over into this one.
        ZRVDeal::destroyInstance();
        AppAnalyticsHandler::destroyInstance();
        store()->setBoolForKey("is_buyer", c.buyer);
        ASSERT_TRUE(apply(c.members));
        EXPECT_EQ(dealData(), c.deal) << c.members << (c.buyer ? " buyer" : " non-buyer");
    }
}

TEST_F(ServerDataTest, AnswersThatHoldNoConfigurationChangeNothingAndTellTheDeal) {
    ASSERT_TRUE(apply(R"("server_buy_page":"2","server_banner_advertisement":"C")"));
    // Just the first element or member is considered, and it must be an object: "b" does not help
    // when "config" holds text, and a nested array is not opened.
    const char* bodies[] = {"not json", "", "42", "[]", "{}", R"(["a"])", R"({"config":"x","b":{}})",
                            "[[{}]]"};
    for (const char* body : bodies) {
        ZRVDeal::destroyInstance();
        EXPECT_FALSE(data->applyConfigurationText(body)) << body;
        EXPECT_EQ(dealData(), -1) << body;
        EXPECT_EQ(data->getserver_buy_page(), 2) << body;
        EXPECT_EQ(data->getserver_banner_advertisement(), "C") << body;
    }
    // The first member of an object, in the order written.
    ASSERT_TRUE(data->applyConfigurationText(R"({"z":{"server_buy_page":"4"},"a":{"server_buy_page":"5"}})"));
    // If the members were sorted by name, "a" would come first and the page would be 5.
    EXPECT_EQ(data->getserver_buy_page(), 4);
}

TEST_F(ServerDataTest, ConfigurationRequestGoesToTheServiceAndItsAnswerApplies) {
    const std::string base = "http://127.0.0.1:9/appconfig/marketing.php?appid=cardoria-desktop";
    http->respond(base, FakeHttpTransport::Answer::status(200, R"([{"server_buy_page":"2"}])"));
    data->hitServer(ServerData::kConfigAtLaunch, "");
    // Raised by hitServer itself and lowered once the answer is delivered, so it marks a request
    // under way.
    EXPECT_TRUE(data->getMarketHitted());
    deliverHttp();
    EXPECT_FALSE(data->getMarketHitted());
    EXPECT_EQ(data->getserver_buy_page(), 2);
    ASSERT_EQ(http->requests().size(), 1u);
    EXPECT_EQ(http->requests()[0].url, base);
    EXPECT_STREQ(http->requests()[0].method(), "GET");

    // A failed request keeps the values and tells the deal there is no configuration.
    http->respond(base, FakeHttpTransport::Answer::status(500, R"([{"server_buy_page":"5"}])"));
    data->hitServer(ServerData::kConfigAfterPurchase, "");
    deliverHttp();
    // The failed answer carried a well-formed configuration with page 5; staying at 2 shows that
    // the status counts before the body.
    EXPECT_EQ(data->getserver_buy_page(), 2);
    EXPECT_EQ(dealData(), -1);
}

// The result has to be the number 1: 1.0 equals it, the text "1" does not, and an object wrapped
// in an array is not searched.
TEST_F(ServerDataTest, NotificationTemplatesReachTheJavaSideOnlyWithResultOne) {
    const std::string url = "http://127.0.0.1:9/appconfig/get_notif_templates.php?appid=cardoria-desktop";
    const struct {
        const char* body;
        bool sent;
    } cases[] = {
        {R"({"result":1,"templates":[{"text":"Come back"}]})", true},
        {R"({"result":1.0})", true},
        {R"({"result":0,"templates":[]})", false},
        {R"({"result":"1"})", false},
        {R"([{"result":1}])", false},
        {"oops", false},
    };
    for (const auto& c : cases) {
        peer.calls.clear();
        http->respond(url, FakeHttpTransport::Answer::status(200, c.body));
        data->hitServer(ServerData::kNotificationTemplates, "");
        deliverHttp();
        std::vector<Value> sent = peer.bridgeMessages();
        ASSERT_EQ(sent.size(), c.sent ? 1u : 0u) << c.body;
        if (!c.sent) continue;
        EXPECT_EQ(sent[0].asValueMap().at("calling_method_name"), Value("serverNoificationMessage"));
        Value expected;
        ASSERT_TRUE(engine::json::parse(c.body, expected));
        // The whole parsed answer is passed on, its result member included, not just the
        // templates.
        EXPECT_EQ(sent[0].asValueMap().at("calling_method_params"), expected);
    }
    EXPECT_STREQ(http->requests().back().method(), "POST");
    EXPECT_EQ(http->requests().back().url, url);
}
