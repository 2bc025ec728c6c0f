#include "commerce/IAPHandler.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <memory>

#include "CommerceFixture.h"
#include "commerce/ReceiptVerification.h"
#include "engine/network/FakeHttpTransport.h"
#include "engine/network/HttpClient.h"

using engine::Value;
using engine::ValueMap;
using Answer = engine::network::FakeHttpTransport::Answer;

namespace {
const char* kSorry = "We are unable to process your request at this time.";

engine::Value parsed(const std::string& body) {
    engine::Value value;
    engine::json::parse(body, value);
    return value;
}
}  // namespace

class IAPHandlerTest : public CommerceFixture {
protected:
    void SetUp() override {
        CommerceFixture::SetUp();
        store()->setStringForKey("total_chips", "5000");
        AnalyticsKeys::kUniqueId.write("device-7");
        AnalyticsKeys::kAppVersion.write("2.1");
    }
    // The success popup on the lobby or the table, or nullptr.
    static engine::Node* successPopup() { return findTag(runningScene(), IAPHandler::kSuccessTag); }
    void tapOk() {
        engine::Node* popup = successPopup();
        ASSERT_NE(popup, nullptr);
        tap(findImage(popup, "okbutton.png"));
    }
    // A purchase of the pack from the lobby's store, up to "doTransaction".
    void buyFromStore(int pack) {
        Lobby* lobby = openLobby();
        ASSERT_NE(lobby, nullptr);
        lobby->openBuyCoinsLayer();
        runFrame();
        tap(buyButton(pack));
        runFrame();
    }
};

// The whole road of a pack bought in the store: loader, probe, "doTransaction", the verification
// post (JSON for store type 1, no redirects, the token never logged), the credit, the buyer status,
// the AppLovin report and the success popup with the coins; the store stays open under it.
TEST_F(IAPHandlerTest, APackBoughtInTheStoreIsVerifiedAndCredited) {
    AnalyticsKeys::kDealProductId.write("1");
    AnalyticsKeys::kDealRewardChips.write("440000");
    ServerData::getInstance()->setserver_buy_page(1);
    ASSERT_NO_FATAL_FAILURE(buyFromStore(104));
    ASSERT_NE(loader(), nullptr);
    const engine::Value sale = peer.last("doTransaction");
    ASSERT_EQ(sale.getType(), engine::Value::Type::MAP) << "the probe answered, the store is asked";
    EXPECT_EQ(sale.asValueMap().at("prod_Id").asString(), "4_5_lakh");
    EXPECT_EQ(sale.asValueMap().at("chips_to_credit").asInt(), 500000);
    EXPECT_NEAR(sale.asValueMap().at("dollars_spent").asDouble(), 19.99, 1e-4);
    EXPECT_EQ(loaderText(), IAPHandler::kPurchasingText);

    storeWrites("1");
    answerFirst(Answer::status(200, R"({"result":1})"));
    ASSERT_NO_FATAL_FAILURE(storeSold("GPA.1"));
    runFrame();
    const auto posts = verificationPosts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].url, std::string(kAnalytics) + receipt_verification::kFirstPath);
    EXPECT_FALSE(posts[0].followRedirects);
    const ValueMap body = parsed(posts[0].body).asValueMap();
    EXPECT_EQ(body.at("receipt").asString(), "GPA.1");
    EXPECT_EQ(body.at("retry_flag").asInt(), 1);
    EXPECT_EQ(body.at("device_uid").asString(), "device-7");
    EXPECT_EQ(body.at("chips_to_credit").asString(), "500000");
    EXPECT_EQ(body.at("transaction_id").asString(), "T-100");
    EXPECT_EQ(body.at("security_token").asString(), kToken);
    EXPECT_TRUE(logged("Iap puchase para"));
    for (const std::string& line : logLines) EXPECT_EQ(line.find(kToken), std::string::npos) << line;

    EXPECT_EQ(balance(), 505000u);
    EXPECT_EQ(loader(), nullptr);
    ASSERT_NE(successPopup(), nullptr);
    EXPECT_NE(findText(successPopup(), "$500000 Coins"), nullptr);
    EXPECT_EQ(AnalyticsKeys::kReceipt.read(), "");
    EXPECT_TRUE(isBuyer());
    // A first purchase turns the deal into the buyer's before the buyer status changes.
    EXPECT_EQ(AnalyticsKeys::kDealProductId.read(), "3");
    EXPECT_EQ(AnalyticsKeys::kDealRewardChips.read(), "5500000");
    const engine::Value report = peer.last("sendDataToAppLovin");
    ASSERT_EQ(report.getType(), engine::Value::Type::MAP);
    EXPECT_EQ(report.asValueMap().at("pId").asString(), "4_5_lakh");
    EXPECT_NE(openStore(), nullptr) << "the store stays open under the popup";
    tapOk();
    EXPECT_EQ(successPopup(), nullptr);

    // A second purchase leaves the deal alone.
    AnalyticsKeys::kDealRewardChips.write("900");
    tap(buyButton(101));
    runFrame();
    ASSERT_NO_FATAL_FAILURE(storeSold("GPA.2"));
    runFrame();
    EXPECT_EQ(balance(), 515000u);
    EXPECT_EQ(AnalyticsKeys::kDealRewardChips.read(), "900");
}

// Store type 2 posts the form, ending with the user id; a 404 of the first endpoint sends the same
// bytes to the second, whose leading digits are the result: "1" and "1abc" credit, "" refuses.
TEST_F(IAPHandlerTest, TheSecondEndpointAnswersByItsLeadingDigits) {
    ASSERT_NE(openLobby(), nullptr);
    storeWrites("2");
    answerFirst(Answer::status(404, "gone"));
    const struct {
        const char* answer;
        bool credited;
    } cases[] = {{"1", true}, {"1abc", true}, {"", false}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("answer '") + c.answer + "'");
        http->clearRequests();
        engine::Device::clearRecorded();
        answerSecond(Answer::status(200, c.answer));
        AnalyticsKeys::kLastBuyCoins.write(1000);
        AppAnalyticsHandler::getInstance()->updateLastInAppPurchaseCoins(1000);
        const uint64_t before = balance();
        const std::string receipt = "R-" + std::to_string(++n);
        ASSERT_NO_FATAL_FAILURE(storeSold(receipt));
        runFrames(3);
        const auto posts = verificationPosts();
        ASSERT_EQ(posts.size(), 2u);
        EXPECT_EQ(posts[1].url, std::string(kConfig) + receipt_verification::kSecondPath);
        EXPECT_EQ(posts[0].body, posts[1].body) << "the same body byte for byte";
        EXPECT_FALSE(posts[1].followRedirects);
        const std::string& body = posts[0].body;
        EXPECT_EQ(body.rfind("&user_id=user-100"), body.size() - std::string("&user_id=user-100").size())
            << body;
        EXPECT_NE(body.find("&receipt=" + receipt + "&"), std::string::npos);
        EXPECT_EQ(body.find("transaction_id"), std::string::npos);
        EXPECT_EQ(balance(), before + (c.credited ? 1000u : 0u));
        EXPECT_EQ(loader(), nullptr);
        if (c.credited) {
            EXPECT_TRUE(messageBoxes().empty());
            EXPECT_EQ(AnalyticsKeys::kReceipt.read(), "");
            tapOk();
        } else {
            ASSERT_EQ(messageBoxes().size(), 1u);
            EXPECT_EQ(messageBoxes()[0].title, "Sorry!");
            EXPECT_EQ(messageBoxes()[0].text, kSorry);
            EXPECT_EQ(AnalyticsKeys::kReceipt.read(), receipt) << "the receipt stays pending";
        }
    }
}

// What the player sees for each other answer, and what survives: the receipt stays pending unless a
// "1" credited it. Only the first endpoint's 404 goes to the second; a redirect, a non-https
// service and a failure are failed requests without a message.
TEST_F(IAPHandlerTest, EveryOtherOutcomeKeepsTheReceiptPending) {
    ASSERT_NE(openLobby(), nullptr);
    storeWrites("1");
    const struct {
        const char* name;
        Answer answer;
        const char* title;  // message box, or nullptr for none
        bool https;
    } cases[] = {
        {"result 2", Answer::status(200, R"({"result":2})"), "Internet Error!", true},
        {"result 0", Answer::status(200, R"({"result":0})"), "Sorry!", true},
        {"not JSON", Answer::status(200, "<html>"), "Sorry!", true},
        {"an int overflow is not 1", Answer::status(200, R"({"result":4294967297})"), "Sorry!", true},
        {"server error", Answer::status(500, "oops"), nullptr, true},
        {"redirect", Answer::status(302, ""), nullptr, true},
        {"timed out", Answer::failed("Operation timed out"), nullptr, true},
        {"service not https", Answer::status(200, R"({"result":1})"), nullptr, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        ASSERT_TRUE(BuildSettings::getInstance()->loadFromText(
            settingsText(c.https ? kAnalytics : "http://analytics.test", kConfig), error));
        http->clearRequests();
        engine::Device::clearRecorded();
        answerFirst(c.answer);
        http->respond(std::string("http://analytics.test") + receipt_verification::kFirstPath, c.answer);
        AppAnalyticsHandler::getInstance()->updateLastInAppPurchaseCoins(1000);
        const std::string receipt = "R-" + std::to_string(++n);
        ASSERT_NO_FATAL_FAILURE(storeSold(receipt));
        runFrames(3);
        EXPECT_EQ(balance(), 5000u);
        EXPECT_EQ(loader(), nullptr);
        EXPECT_EQ(AnalyticsKeys::kReceipt.read(), receipt);
        EXPECT_EQ(verificationPosts().size(), c.https ? 1u : 0u) << "no second endpoint";
        if (c.title) {
            ASSERT_EQ(messageBoxes().size(), 1u);
            EXPECT_EQ(messageBoxes()[0].title, c.title);
        } else {
            EXPECT_TRUE(messageBoxes().empty());
        }
        EXPECT_FALSE(IAPHandler::getInstance()->isVerifying());
    }
    EXPECT_TRUE(logged("is not https; the receipt stays pending"));
}

// The lobby sends a pending receipt again with retry flag 2 and the product, price and coins last
// recorded on the device, and gets its back key back however the verification ends.
TEST_F(IAPHandlerTest, TheLobbyResendsThePendingReceiptAndGetsItsBackKeyBackAfterEachEnd) {
    storeWrites("1");
    const struct {
        const char* name;
        Answer answer;
        bool credited;
    } cases[] = {
        {"credited", Answer::status(200, R"({"result":1})"), true},
        {"refused", Answer::status(200, R"({"result":0})"), false},
        {"failed", Answer::status(503, ""), false},
        {"timed out", Answer::failed("Operation timed out"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        http->clearRequests();
        AppAnalyticsHandler* record = AppAnalyticsHandler::getInstance();
        record->updateInAppPurchaseReceiptId("PENDING-1");
        record->updateInAppPurchaseProductId("2_40_thousand");
        record->updateInAppPurchaseProductPrice(2.99);
        record->updateLastInAppPurchaseCoins(80000);
        answerFirst(c.answer);
        const uint64_t before = balance();
        Lobby* lobby = openLobby();
        ASSERT_NE(lobby, nullptr);
        runFrames(2);
        const auto posts = verificationPosts();
        ASSERT_EQ(posts.size(), 1u);
        const ValueMap body = parsed(posts[0].body).asValueMap();
        EXPECT_EQ(body.at("retry_flag").asInt(), 2);
        EXPECT_EQ(body.at("receipt").asString(), "PENDING-1");
        EXPECT_EQ(body.at("product_id").asString(), "2_40_thousand");
        EXPECT_EQ(body.at("chips_to_credit").asString(), "80000");
        EXPECT_NEAR(body.at("product_price").asDouble(), 2.99, 1e-4);
        EXPECT_EQ(balance(), before + (c.credited ? 80000u : 0u));
        if (c.credited) {
            EXPECT_FALSE(lobby->isKeyBackEnabled()) << "the success popup holds the back key";
            tapOk();
        }
        EXPECT_TRUE(lobby->isKeyBackEnabled());
        // Back key twice leaves the game: it works again.
        EXPECT_EQ(AnalyticsKeys::kReceipt.read(), c.credited ? "" : "PENDING-1");
        record->updateInAppPurchaseReceiptId("");
    }
}

// A served configuration with buyer tuning "3" and no tuning level (10000) allows 3333 biased
// deals after a purchase; a buyer tuning of 0 allows none.
TEST_F(IAPHandlerTest, ThePurchaseSetsTheBuyersBiasingAllowance) {
    ASSERT_NE(openLobby(), nullptr);
    storeWrites("1");
    answerFirst(Answer::status(200, R"({"result":1})"));
    const struct {
        const char* configuration;
        int allowance;
    } cases[] = {
        {R"([{"server_machine_tunning_buyer":"3"}])", 3333},
        {R"([{"server_machine_tunning_buyer":"0"}])", 0},
        {R"([{"server_machine_tunning_buyer":"3","server_machine_tunning_level":"0"}])", 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.configuration);
        ServerDataKeys::kBuyerBiasingBudget.write(77);
        ASSERT_TRUE(ServerData::getInstance()->applyConfigurationText(c.configuration));
        ASSERT_NO_FATAL_FAILURE(storeSold("B-" + std::to_string(++n)));
        runFrames(2);
        EXPECT_EQ(ServerDataKeys::kBuyerBiasingBudget.read(), c.allowance);
        tapOk();
    }
}

// The Java side repeating its callback, or the lobby's re-send meeting a verification under way,
// sends one verification and credits once; the same receipt delivered again later is not verified
// again.
TEST_F(IAPHandlerTest, OneReceiptIsVerifiedAndCreditedOnce) {
    ASSERT_NE(openLobby(), nullptr);
    storeWrites("1");
    answerFirst(Answer::status(200, R"({"result":1})"));
    AppAnalyticsHandler::getInstance()->updateLastInAppPurchaseCoins(1000);
    ASSERT_TRUE(NDKHelper::receiveMessage(
        R"({"calling_method_name":"ReceiptVerificationCB","calling_method_params":{"receipt":"TWICE"}})"));
    ASSERT_TRUE(NDKHelper::receiveMessage(
        R"({"calling_method_name":"ReceiptVerificationCB","calling_method_params":{"receipt":"TWICE"}})"));
    // Both callbacks run in this frame, before the first answer is delivered.
    runFrame();
    IAPHandler::getInstance()->ReceiptVerificationCB(nullptr, Value());
    runFrames(3);
    EXPECT_EQ(verificationPosts().size(), 1u);
    EXPECT_EQ(balance(), 6000u);
    tapOk();
    ASSERT_NO_FATAL_FAILURE(storeSold("TWICE"));
    runFrames(2);
    EXPECT_EQ(verificationPosts().size(), 1u);
    EXPECT_EQ(balance(), 6000u);
}

// While a receipt is pending a pack tap sends that receipt again instead of buying anew: the coins
// already paid for are not overwritten by a new purchase.
TEST_F(IAPHandlerTest, APackTapWhileAReceiptIsPendingSendsThatReceipt) {
    storeWrites("1");
    AppAnalyticsHandler::getInstance()->updateInAppPurchaseReceiptId("PAID-BEFORE");
    answerFirst(Answer::status(200, R"({"result":0})"));
    Lobby* lobby = openLobby();
    runFrames(2);
    http->clearRequests();
    engine::Device::clearRecorded();
    lobby->openBuyCoinsLayer();
    runFrame();
    tap(buyButton(106));
    runFrames(2);
    EXPECT_EQ(peer.count("doTransaction"), 0);
    const auto posts = verificationPosts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(parsed(posts[0].body).asValueMap().at("receipt").asString(), "PAID-BEFORE");
    EXPECT_EQ(parsed(posts[0].body).asValueMap().at("retry_flag").asInt(), 2);
    EXPECT_TRUE(logged("instead of a new purchase"));
}

// A failed probe says "No Internet" and asks the store nothing; a second tap during a purchase is
// ignored; a purchase the store never ends loses its loader silently after 100 s.
TEST_F(IAPHandlerTest, TheProbeAndTheLoaderLimit) {
    http->respond(kProbe, Answer::failed("Failed to connect"));
    ASSERT_NO_FATAL_FAILURE(buyFromStore(101));
    EXPECT_EQ(loader(), nullptr);
    ASSERT_EQ(messageBoxes().size(), 1u);
    EXPECT_EQ(messageBoxes()[0].title, "No Internet");
    EXPECT_EQ(messageBoxes()[0].text, "Check your Internet Connection");
    EXPECT_EQ(peer.count("doTransaction"), 0);

    http->respond(kProbe, Answer::status(204, ""));
    engine::Device::clearRecorded();
    tap(buyButton(102));
    runFrame();
    EXPECT_EQ(peer.count("doTransaction"), 1);
    IAPHandler::getInstance()->makePurchase(103, buyPageRegular, false);
    runFrame();
    EXPECT_EQ(peer.count("doTransaction"), 1) << "a second tap during a purchase does nothing";
    runFor(99.0);
    EXPECT_NE(loader(), nullptr);
    runFor(1.5);
    EXPECT_EQ(loader(), nullptr);
    EXPECT_TRUE(messageBoxes().empty());
}

namespace {
int g_setsLeft = -1;
int g_setsSeen = 0;
void killAtSet(const char*) {
    ++g_setsSeen;
    if (g_setsLeft-- == 0) raise(SIGKILL);
}
}  // namespace

// The success steps write the credit, the challenge record, the deal, the cleared receipt, the buyer
// status and the biasing allowance together: a process killed after any of those sets keeps either
// all of them or none (the receipt still pending and the coins not credited).
TEST_F(IAPHandlerTest, AKillDuringTheCreditKeepsAllOfItOrNone) {
    ASSERT_NE(openLobby(), nullptr);
    storeWrites("1");
    answerFirst(Answer::status(200, R"({"result":1})"));
    AppAnalyticsHandler::getInstance()->updateLastInAppPurchaseCoins(1000);
    AnalyticsKeys::kDealRewardChips.write("440000");
    // Each run is a child process.
    // The store is closed around each child (the instance stays, its holders keep it), so the child
    // opens the file on its own and the parent reads back what the file holds.
    const std::string path = engine::UserDefault::getStorePath();
    auto closeStore = [&path] {
        engine::UserDefault::setStorePath(path + ".closed");
        engine::UserDefault::setStorePath(path);
    };
    auto runChild = [this, &closeStore](int killAt) {
        closeStore();
        pid_t child = fork();
        if (child == 0) {
            g_setsLeft = killAt;
            g_setsSeen = 0;
            storeSold("KILL-ME");
            if (HasFatalFailure()) _exit(250);
            engine::UserDefault::setSetObserver(&killAtSet);
            runFrame();
            engine::UserDefault::setSetObserver(nullptr);
            _exit(g_setsSeen);
        }
        int status = 0;
        waitpid(child, &status, 0);
        closeStore();
        return status;
    };
    // Killed after its first, second, ... set, until a run gets through all of them.
    bool completed = false;
    int killAt = 0;
    for (; killAt < 64 && !completed; ++killAt) {
        SCOPED_TRACE("killed at set " + std::to_string(killAt));
        const int status = runChild(killAt);
        completed = WIFEXITED(status);
        if (completed) {
            ASSERT_EQ(WEXITSTATUS(status), killAt) << "the credit's sets";
        }
        engine::UserDefault* s = engine::UserDefault::getInstance();
        const bool credited = s->getStringForKey("total_chips") == "6000";
        EXPECT_EQ(credited, completed) << "a kill keeps none, a completed run all";
        EXPECT_EQ(s->getStringForKey("receipt"), credited ? "" : "KILL-ME");
        EXPECT_EQ(s->getBoolForKey("is_buyer", false), credited);
        EXPECT_EQ(s->getStringForKey("deal_reward_chips"), credited ? "5500000" : "440000");
        EXPECT_EQ(s->getIntegerForKey("buyer_biasing_games", -1), credited ? 0 : -1);
        if (!credited) {
            EXPECT_EQ(s->getStringForKey("total_chips"), "5000");
        }
    }
    EXPECT_TRUE(completed);
    EXPECT_GE(killAt, 6) << "credit, challenge, deal, receipt, buyer, allowance";
}

namespace {
// A transport that kills the process as the first verification post leaves: the service has the
// receipt (and may credit it to this device) while the game has not finished its frame.
class KillAtVerification : public engine::network::FakeHttpTransport {
public:
    engine::network::TransportResult perform(const engine::network::TransportRequest& request,
                                             const std::atomic<bool>& abort) override {
        if (request.url.find(receipt_verification::kFirstPath) != std::string::npos) raise(SIGKILL);
        return FakeHttpTransport::perform(request, abort);
    }
};
}  // namespace

// The receipt the store delivers is on disk before its verification leaves: a process killed as the
// post goes out finds it pending at the next start (and sends it again), though the service may
// have recorded the transaction for this device already.
TEST_F(IAPHandlerTest, AReceiptIsStoredBeforeItsVerificationLeaves) {
    ASSERT_NE(openLobby(), nullptr);
    storeWrites("1");
    AppAnalyticsHandler::getInstance()->updateLastInAppPurchaseCoins(1000);
    runFrame();
    const std::string path = engine::UserDefault::getStorePath();
    engine::UserDefault::setStorePath(path + ".closed");
    engine::UserDefault::setStorePath(path);
    pid_t child = fork();
    if (child == 0) {
        engine::network::HttpClient::getInstance()->setTransport(std::make_unique<KillAtVerification>());
        storeSold("SENT-THEN-KILLED");
        _exit(HasFatalFailure() ? 250 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the verification post was not sent";
    engine::UserDefault::setStorePath(path + ".closed");
    engine::UserDefault::setStorePath(path);
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("receipt"), "SENT-THEN-KILLED");
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("total_chips"), "5000");
}
