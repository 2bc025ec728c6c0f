#include "platform/desktop/DesktopNativePeer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace {
// Collects log lines for as long as it lives. The sink holds this, so the object must stay where
// it was made, and the destructor removes the sink before lines is destroyed. Secrets are cleared
// too, so that one test's secret does not change what a later test logs.
struct LogCapture {
    LogCapture() {
        engine::logging::setSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() {
        engine::logging::setSink(nullptr);
        engine::logging::clearSecrets();
    }
    std::vector<std::string> lines;
};
}  // namespace

TEST(DesktopNativePeer, PrintsWhatTheGameSendsAndKnowsOnlyTheGamesJavaMethods) {
    LogCapture log;
    // Registered before the calls, so the logger already knows the secret when the second message,
    // which carries it, is printed.
    engine::logging::addSecret("SECRET-TOKEN14");
    desktop::DesktopNativePeer peer("vlq/easyndk/classes/AndroidNDKHelper", "ReceiveCppMessage",
                                    "org/cardoria/blackjack/AppActivity");

    EXPECT_TRUE(peer.callStaticStringMethod("vlq/easyndk/classes/AndroidNDKHelper", "ReceiveCppMessage",
                                            R"({"calling_method_name":"rateApp"})"));
    EXPECT_TRUE(peer.callStaticStringMethod("org/cardoria/blackjack/AppActivity", "postAnalyticsData",
                                            R"({"security_token":"SECRET-TOKEN14","coins":"5"})"));
    // Methods and classes the Java side does not have.
    EXPECT_FALSE(
        peer.callStaticStringMethod("vlq/easyndk/classes/AndroidNDKHelper", "postAnalyticsData", "{}"));
    EXPECT_FALSE(
        peer.callStaticStringMethod("org/cardoria/blackjack/AppActivity", "ReceiveCppMessage", "{}"));
    EXPECT_FALSE(peer.callStaticStringMethod("org/other/Activity", "postAnalyticsData", "{}"));

    // Two calls were accepted and three refused, so exactly two lines also shows that a refused
    // call prints nothing. ASSERT stops here because the next lines index into the list.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0], R"(bridge> {"calling_method_name":"rateApp"})");
    // rfind with start 0 can match only at the very beginning, which makes it a starts-with test.
    // The rest of the line is left open, apart from the check that the secret is not in it.
    EXPECT_EQ(log.lines[1].rfind("call> postAnalyticsData {", 0), 0u) << log.lines[1];
    EXPECT_EQ(log.lines[1].find("SECRET-TOKEN14"), std::string::npos) << log.lines[1];
}

// ---- The answers of the Java side's stand-in in Auto mode.

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdio>
#include <fstream>
#include <thread>

#include "engine/base/Clock.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/director/Director.h"
#include "engine/events/EventListener.h"
#include "engine/json/Json.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Device.h"
#include "engine/storage/UserDefault.h"
#include "services/ServiceWire.h"
#include "support/HeadlessFixture.h"

namespace {

// The peer is built with these names and send() calls with them, so both sides must use the same
// text for a call to be accepted.
constexpr const char* kBridge = "vlq/easyndk/classes/AndroidNDKHelper";
constexpr const char* kReceive = "ReceiveCppMessage";
constexpr const char* kActivity = "org/cardoria/blackjack/AppActivity";

// One message received from the peer. params stays a default Value when the message carried no
// calling_method_params.
struct Answer {
    std::string name;
    engine::Value params;
};

class DesktopPeerTest : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        // The tests search for labels and hang listeners on the running scene, so one is started
        // and given a frame before any message is sent.
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        runFrames(1);
        mainThread_ = std::this_thread::get_id();
        // As the game's bridge entry does: any thread may hand a message over, the main loop reads it.
        NativePeer::setAnswerEntry([this](const std::string& message) {
            // The thread is compared at hand-over. Inside the posted function it would be the main
            // loop's thread whoever had called.
            if (std::this_thread::get_id() != mainThread_) ++offMainThread_;
            // message is captured by copy, because the function runs in a later frame, when the
            // caller's string may be gone. The ASSERT inside returns from this function only: a
            // message that does not parse is reported and not recorded.
            engine::MainThreadQueue::getInstance().post([this, message] {
                engine::Value root;
                ASSERT_TRUE(engine::json::parse(message, root)) << message;
                const engine::ValueMap& map = root.asValueMap();
                auto params = map.find("calling_method_params");
                answers_.push_back({map.at("calling_method_name").asString(),
                                    params == map.end() ? engine::Value() : params->second});
            });
        });
        // Each test gets its own private key, written as PEM by the openssl command line tool,
        // which must therefore be installed. The peer signs receipts with it, and the purchase
        // test reads the same file to check the signature.
        keyFile_ = tempDirectory() + "/store.key";
        ASSERT_EQ(
            std::system(("openssl genpkey -algorithm ed25519 -out " + keyFile_ + " 2>/dev/null").c_str()), 0);
        // Both friends are listed as accepted, so a test that invites only 201 can tell whether
        // the peer also looks at who was invited. The stream is a temporary: it closes at the end
        // of the statement, so the file is complete before a peer reads it.
        friendsFile_ = tempDirectory() + "/friends.json";
        std::ofstream(friendsFile_) << R"({"me": {"id": "100", "name": "Ann", "email": "ann@example.org"},
            "friends": [{"id": "201", "first_name": "Bob", "name": "Bob Lee"},
                        {"id": "202", "first_name": "Cy", "name": "Cy Mo"}],
            "accepted": ["201", "202"]})";
    }
    // The peer goes first, while the entry it answers through is still set. The entry holds this
    // fixture, so it has to be cleared before the fixture goes away.
    void TearDown() override {
        peer_.reset();
        NativePeer::setAnswerEntry(nullptr);
        HeadlessFixture::TearDown();
    }

    // Builds and configures a new Auto peer, replacing an earlier one, which is how a test plays a
    // second launch. The reference is good until the next call or TearDown. analyticsUrl_ is read
    // here, so a test with its own server sets it first.
    desktop::DesktopNativePeer& peer(const std::string& storeAnswer = "") {
        peer_ = std::make_unique<desktop::DesktopNativePeer>(kBridge, kReceive, kActivity);
        desktop::DesktopPeerSettings settings;
        settings.mode = desktop::DesktopPeerSettings::Mode::Auto;
        settings.appVersion = "9.9";
        settings.bundleId = "org.cardoria.blackjack";
        settings.analyticsServiceUrl = analyticsUrl_;
        settings.storePageUrl = "https://play.example/store/apps/details?id=org.cardoria.blackjack";
        settings.storeKeyFile = keyFile_;
        settings.storeAnswer = storeAnswer;
        settings.friendsFile = friendsFile_;
        std::string error;
        // ASSERT_TRUE needs a function that returns void, so a helper returning a reference has to
        // use EXPECT_TRUE and carry on.
        EXPECT_TRUE(peer_->configure(settings, error)) << error;
        return *peer_;
    }

    // Sends a message as the game would; nothing may arrive inside the call.
    void send(const std::string& name, const std::string& params = "") {
        // params is pasted in as it stands, so callers pass JSON text, not a plain string.
        // send("rateApp") gives {"calling_method_name":"rateApp"}, and a params of {"0":"201"}
        // adds ,"calling_method_params":{"0":"201"} before the closing brace.
        const std::string text = "{\"calling_method_name\":\"" + name + "\"" +
                                 (params.empty() ? "" : ",\"calling_method_params\":" + params) + "}";
        ASSERT_TRUE(peer_->callStaticStringMethod(kBridge, kReceive, text));
    }
    // Keeps the order of arrival, so one comparison checks which answers came, how many and in
    // what sequence.
    std::vector<std::string> names() const {
        std::vector<std::string> list;
        for (const Answer& answer : answers_) list.push_back(answer.name);
        return list;
    }
    // Taps the centre of the label, beginning and ending at the same point, so the touch counts as
    // a tap and not a drag. A missing label ends only this helper; the calling test goes on.
    void tapText(const std::string& text) {
        engine::Node* node = findLabel(engine::Director::getInstance()->getRunningScene(), text);
        ASSERT_NE(node, nullptr) << text;
        const engine::Vec2 at = centreOf(node);
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        dispatcher->dispatchTouch(engine::TouchPhase::BEGAN, at);
        dispatcher->dispatchTouch(engine::TouchPhase::ENDED, at);
    }
    // Depth first: a node is tested before its children, and the first label whose whole text
    // matches wins. Visibility is not looked at. node must not be null, since its children are
    // read.
    static engine::Node* findLabel(engine::Node* node, const std::string& text) {
        if (auto* label = dynamic_cast<engine::Label*>(node); label && label->getString() == text)
            return label;
        for (engine::Node* child : node->getChildren())
            if (engine::Node* found = findLabel(child, text)) return found;
        return nullptr;
    }

    std::unique_ptr<desktop::DesktopNativePeer> peer_;
    // Grows only while the main thread queue runs. Tests that send several rounds clear it between
    // them, so that index 0 is the first answer of the current round.
    std::vector<Answer> answers_;
    std::thread::id mainThread_;
    // Counts messages handed over on another thread than the one that ran SetUp.
    int offMainThread_ = 0;
    std::string keyFile_;
    std::string friendsFile_;
    std::string analyticsUrl_;
};

TEST_F(DesktopPeerTest, AnswersEachMessageInAFrameAfterItsCallOnTheMainThread) {
    peer();
    struct Case {
        const char* name;
        const char* params;
        std::vector<std::string> answers;
    };
    // The rows run in order on one peer and depend on each other: the same friends request gets no
    // answer in the second row but two in the fifth, after the login and the invitation. The sale
    // is for 0 chips, so it is refused within the frame instead of waiting for the player.
    const std::vector<Case> cases = {
        {"getAnalyticsEvents", "", {"receiveAppAnalyticsData"}},
        {"fetchUserFacebookFriends", "", {}},  // not logged in yet
        {"loginButtonClicked", "", {"FacebookLoginSucessfully", "receiveFacebookFriends"}},
        {"sendInvitedToUsers", R"({"0":"201"})", {"fbInviteSendSucessfully"}},
        {"fetchUserFacebookFriends", "", {"receiveFacebookFriends", "UserFacebookFriendsList"}},
        {"doTransaction",
         R"({"chips_to_credit":0,"prod_Id":"1_10_thousand","dollars_spent":0.99})",
         {"removeLoaderOnInAppPurchaseError"}},
        {"sendDataToAppLovin", R"({"tId":"t","pId":"p","amt":0.99})", {}},
        {"showLeaderBoard", "", {}},
        {"rateApp", "", {}},
        {"feedBack", "", {}},
        {"onStopNotification", "", {}},
        {"assignrFromNative", R"({"Rewards":5})", {}},
    };
    for (const Case& c : cases) {
        answers_.clear();
        send(c.name, c.params);
        EXPECT_TRUE(answers_.empty()) << c.name << " answered inside the call";
        // One frame must be enough for the whole answer, and for the rows with an empty list it
        // gives an unwanted answer the chance to show up.
        runFrames(1);
        EXPECT_EQ(names(), c.answers) << c.name;
    }
    EXPECT_EQ(offMainThread_, 0);
    // The leaderboard is a message box, rating the store page, feedback a mail link.
    ASSERT_EQ(engine::Device::recordedMessageBoxes().size(), 1u);
    // The records add up over the whole table, so this also shows that no other row opened a URL,
    // and that rateApp's comes before feedBack's.
    EXPECT_EQ(engine::Device::recordedURLs(),
              (std::vector<std::string>{"https://play.example/store/apps/details?id=org.cardoria.blackjack",
                                        "mailto:?subject=Cardoria%20feedback"}));
}

// Plays two devices, each asked twice. The second ask must give the id of the first, while the two
// devices must end up with different ids.
TEST_F(DesktopPeerTest, TheDeviceIdComesFromTheSecureSourceOnceAndIsKept) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    std::vector<std::string> ids;
    for (int device = 0; device < 2; ++device) {
        // A fresh device with the same seeded generator.
        store->setStringForKey("device_unique_id", "");
        store->setStringForKey("uniqueId", "");
        peer();
        for (int ask = 0; ask < 2; ++ask) {
            answers_.clear();
            send("getAnalyticsEvents");
            runFrames(1);
            ASSERT_EQ(names(), std::vector<std::string>{"receiveAppAnalyticsData"});
            const engine::ValueMap& description = answers_[0].params.asValueMap();
            EXPECT_EQ(description.at("appVersion").asString(), "9.9");
            for (const char* key : {"deviceName", "deviceModel", "deviceVersion"})
                EXPECT_FALSE(description.at(key).asString().empty()) << key;
            const std::string id = description.at("uniqueId").asString();
            EXPECT_EQ(id.size(), 32u);
            EXPECT_EQ(store->getStringForKey("device_unique_id", ""), id);
            EXPECT_EQ(store->getStringForKey("uniqueId", ""), id);
            // The first ask stores the id, so ids.back() in the second ask is the same device's
            // id, and ids ends up with one entry per device for the comparison after the loop.
            if (ask == 0)
                ids.push_back(id);
            else
                EXPECT_EQ(id, ids.back()) << "made once";
        }
    }
    EXPECT_NE(ids[0], ids[1]);
}

// Runs the same sale twice: first the back key cancels it, then a tap on Buy completes it. The
// listeners on the scene stand for the game under the card.
TEST_F(DesktopPeerTest, TheStoreConfirmationIsModalAndBuyingAnswersASignedReceipt) {
    peer();
    int gameTouches = 0, gameKeys = 0;
    auto* touches = engine::EventListenerTouchOneByOne::create();
    // The comma expression counts the touch and returns true, which claims it. The listener
    // belongs to the scene, so any count above 0 would mean that a touch got past the card.
    touches->onTouchBegan = [&](engine::Touch*, engine::Event*) { return ++gameTouches, true; };
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [&](engine::EventKeyboard::KeyCode, engine::Event*) { ++gameKeys; };
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(touches, scene);
    dispatcher->addEventListenerWithSceneGraphPriority(keys, scene);

    // The card's text is built from these values: 10000 chips and 0.99 dollars appear as "Buy
    // 10,000 coins\nfor $0.99?", with the thousands separated.
    const char* sale = R"({"chips_to_credit":10000,"prod_Id":"1_10_thousand","dollars_spent":0.99})";
    send("doTransaction", sale);
    runFrames(1);
    ASSERT_TRUE(peer_->getOverlay().isShowing());
    EXPECT_TRUE(answers_.empty()) << "the store waits for the player";
    EXPECT_NE(findLabel(scene, "Buy 10,000 coins\nfor $0.99?"), nullptr);
    // Nothing under the card hears a touch or the back key; the back key cancels the sale.
    dispatcher->dispatchTouch(engine::TouchPhase::BEGAN, engine::Vec2(20, 20));
    dispatcher->dispatchTouch(engine::TouchPhase::ENDED, engine::Vec2(20, 20));
    dispatcher->dispatchKey(engine::EventKeyboard::KeyCode::KEY_BACK, false);
    EXPECT_EQ(gameTouches, 0);
    EXPECT_EQ(gameKeys, 0);
    EXPECT_FALSE(peer_->getOverlay().isShowing());
    // The card closes while the key is being handled, but the cancellation has to pass through the
    // queue, so a frame runs before it is read.
    runFrames(1);
    EXPECT_EQ(names(), std::vector<std::string>{"removeLoaderOnInAppPurchaseError"});

    answers_.clear();
    send("doTransaction", sale);
    runFrames(1);
    // The receipt's time is the wall clock's when the sale is made: somewhere between these two.
    const int64_t soldFrom = int64_t(engine::Clock::instance().wallTime());
    tapText("Buy");
    EXPECT_TRUE(answers_.empty());
    runFrames(1);
    const int64_t soldBy = int64_t(engine::Clock::instance().wallTime());
    ASSERT_EQ(names(), std::vector<std::string>{"ReceiptVerificationCB"});
    const std::string receipt = answers_[0].params.asValueMap().at("receipt").asString();
    std::string payload, signature;
    // split undoes the receipt into the signed text and the raw signature bytes. That is why the
    // stored signature is compared after encoding the bytes again, and why the same bytes can go
    // straight to OpenSSL below.
    ASSERT_TRUE(wire::receipt::split(receipt, payload, signature));
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // The peer makes up the transaction id, so the test reads it from the store and then expects
    // the same id inside the signed payload.
    const std::string transaction = store->getStringForKey("transaction_id", "");
    EXPECT_EQ(transaction.rfind("DSK.", 0), 0u) << transaction;
    // The payload holds whole seconds and the sale's exact second is not known, so each candidate
    // is tried. If the clock went from 1700000000.9 to 1700000001.1, the casts give 1700000000 and
    // 1700000001, and a payload with either one passes.
    bool madeThen = false;
    for (int64_t second = soldFrom; second <= soldBy && !madeThen; ++second)
        madeThen = payload ==
                   wire::receipt::payloadText("org.cardoria.blackjack", transaction, "1_10_thousand", second);
    EXPECT_TRUE(madeThen) << payload;
    EXPECT_EQ(store->getStringForKey("transactionIdentifier", ""), transaction);
    EXPECT_EQ(store->getStringForKey("signature", ""), wire::receipt::base64UrlEncode(signature));
    EXPECT_EQ(store->getStringForKey("app_store_type", ""), "1");
    EXPECT_FALSE(store->getStringForKey("user_id", "").empty());
    // The signature checks against the public half of the store key.
    FILE* file = std::fopen(keyFile_.c_str(), "rb");
    EVP_PKEY* key = PEM_read_PrivateKey(file, nullptr, nullptr, nullptr);
    std::fclose(file);
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // Ed25519 hashes internally, so the digest argument stays null and the whole payload is
    // checked in one EVP_DigestVerify call, which returns 1 for a match.
    EVP_DigestVerifyInit(context, nullptr, nullptr, nullptr, key);
    EXPECT_EQ(
        EVP_DigestVerify(context, reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                         reinterpret_cast<const unsigned char*>(payload.data()), payload.size()),
        1);
    EVP_MD_CTX_free(context);
    EVP_PKEY_free(key);
}

TEST_F(DesktopPeerTest, TheStoreRefusesBadSalesAndAnswersByItselfWhenTold) {
    peer("cancel");
    // In order: negative chips, an empty product id, an id with a space, a price of zero, chips
    // given as a string, and parameters that are an array instead of an object.
    for (const char* bad : {R"({"chips_to_credit":-5,"prod_Id":"p","dollars_spent":0.99})",
                            R"({"chips_to_credit":5,"prod_Id":"","dollars_spent":0.99})",
                            R"({"chips_to_credit":5,"prod_Id":"p q","dollars_spent":0.99})",
                            R"({"chips_to_credit":5,"prod_Id":"p","dollars_spent":0})",
                            R"({"chips_to_credit":"5","prod_Id":"p","dollars_spent":0.99})", R"([1])"}) {
        answers_.clear();
        send("doTransaction", bad);
        runFrames(1);
        // A refusal and an automatic cancel send the same message. What tells them apart is the
        // card: a bad sale never shows one, while the good sale below does.
        EXPECT_FALSE(peer_->getOverlay().isShowing()) << bad;
        EXPECT_EQ(names(), std::vector<std::string>{"removeLoaderOnInAppPurchaseError"}) << bad;
    }
    answers_.clear();
    send("doTransaction", R"({"chips_to_credit":5,"prod_Id":"p","dollars_spent":1})");
    runFrames(1);
    EXPECT_TRUE(peer_->getOverlay().isShowing());
    // Nobody taps: with "cancel" the card closes by itself within this time and the answer has
    // arrived by its end.
    runFor(1.1);
    EXPECT_FALSE(peer_->getOverlay().isShowing());
    EXPECT_EQ(names(), std::vector<std::string>{"removeLoaderOnInAppPurchaseError"});
}

// Four messages go out before a single frame, and their answers must arrive in sending order: two
// for the login, one for each invitation and two for the friends request. That fixes the indexes
// used below, 1 for the friend list and 5 for the accepted friends.
TEST_F(DesktopPeerTest, FacebookReportsOnlyInvitedFriendsWhoAcceptedAndKeepsTheRequests) {
    peer();
    send("loginButtonClicked");
    send("sendInvitedToUsers", R"({"0":"201"})");
    send("sendInvitedToUsers", R"({"0":"201","1":"999"})");
    send("fetchUserFacebookFriends");
    runFrames(1);
    ASSERT_EQ(names(), (std::vector<std::string>{"FacebookLoginSucessfully", "receiveFacebookFriends",
                                                 "fbInviteSendSucessfully", "fbInviteSendSucessfully",
                                                 "receiveFacebookFriends", "UserFacebookFriendsList"}));
    EXPECT_EQ(answers_[1].params.asValueMap().at("result").asValueVector().size(), 2u);
    const engine::ValueVector& accepted = answers_[5].params.asValueMap().at("data").asValueVector();
    // The file lists 201 and 202 as accepted, and the game invited 201 and 999. Only 201 is in
    // both lists.
    ASSERT_EQ(accepted.size(), 1u) << "202 accepted nothing it was sent";
    EXPECT_EQ(accepted[0].asValueMap().at("id").asString(), "201");
    EXPECT_EQ(accepted[0].asValueMap().at("name").asString(), "Bob Lee");
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // 201 was invited twice but is kept once. 999 is kept although it is not among the friends,
    // and each id is followed by a comma, the last one too.
    EXPECT_EQ(store->getStringForKey("previous_RequestIds", ""), "201,999,");
    EXPECT_EQ(store->getStringForKey("facebookID", ""), "100");
    EXPECT_EQ(store->getStringForKey("userEmail", ""), "ann@example.org");
    EXPECT_EQ(store->getIntegerForKey("loggedas", 0), 1);
}

TEST_F(DesktopPeerTest, TheAnalyticsUploadAnswersWithTheServicesReplyOnTheMainThread) {
    httplib::Server server;
    std::string posted;
    server.Post(wire::kAnalyticsPath, [&](const httplib::Request& request, httplib::Response& response) {
        posted = request.body;
        response.set_content(R"({"bonus_coins":250})", "application/json");
    });
    // Binding comes before the thread starts, because the chosen port is needed for the URL and
    // peer() reads that URL.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    analyticsUrl_ = "http://127.0.0.1:" + std::to_string(port);
    peer();
    ASSERT_TRUE(peer_->callStaticStringMethod(kActivity, "postAnalyticsData", R"({"device_uid":"d"})"));
    // The upload takes real time on another thread, so frames alone could run out before the
    // reply. With 5 ms of sleep per empty frame the loop waits at least 1.5 seconds in total, and
    // it ends at the first answer.
    for (int frame = 0; frame < 300 && answers_.empty(); ++frame) {
        runFrames(1);
        if (answers_.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The handler writes posted on the server's side, so the server is stopped and its thread
    // joined before posted is read here.
    server.stop();
    serving.join();
    EXPECT_EQ(posted, R"({"device_uid":"d"})");
    ASSERT_EQ(names(), std::vector<std::string>{"reciveAnalyticsRequestResponse"});
    EXPECT_EQ(answers_[0].params.asValueMap().at(wire::analytics::kBonusCoinsKey).asInt(), 250);
    EXPECT_EQ(offMainThread_, 0) << "the reply comes through the main loop, not the transfer's thread";
}

TEST_F(DesktopPeerTest, NotificationsShowAtTheirTimesUntilTheGameStopsThem) {
    LogCapture log;
    peer();
    send("serverNoificationMessage",
         R"({"result":1,"templates":[{"message":"Your bonus is ready","after_seconds":2},
                                     {"message":"Come back","after_seconds":60}]})");
    // No frame has run yet: both notifications are scheduled inside the call itself.
    EXPECT_EQ(peer_->getPendingNotificationCount(), 2u);
    runFor(2.1);
    EXPECT_EQ(peer_->getPendingNotificationCount(), 1u);
    send("onStopNotification");
    // The second note was due 60 seconds after the message. By the end of this run about 62 have
    // passed, so its absence below comes from the stop and not from too short a wait.
    runFor(60);
    std::vector<std::string> notes;
    for (const std::string& line : log.lines)
        if (line.rfind("notify> ", 0) == 0) notes.push_back(line);
    EXPECT_EQ(notes, std::vector<std::string>{"notify> Your bonus is ready"});
    EXPECT_TRUE(answers_.empty());
}

TEST_F(DesktopPeerTest, ItsInterstitialCardShowsAFewSecondsAndEachLaunchCountsAUse) {
    // Set before peer(), because making and configuring the peer is what counts the launch: 3
    // becomes 4.
    engine::UserDefault::getInstance()->setIntegerForKey("kAppiraterUseCount", 3);
    peer();
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("kAppiraterUseCount", 0), 4);
    send("checkForAddvertisement");
    runFrames(1);
    EXPECT_TRUE(peer_->getOverlay().isShowing());
    runFor(3.1);
    EXPECT_FALSE(peer_->getOverlay().isShowing());
    EXPECT_TRUE(answers_.empty());
}

// This peer is never configured. It still accepts the calls, which send() asserts, but even a
// login gets no answer after two frames.
TEST_F(DesktopPeerTest, SilentAnswersNothing) {
    peer_ = std::make_unique<desktop::DesktopNativePeer>(kBridge, kReceive, kActivity);
    send("getAnalyticsEvents");
    send("loginButtonClicked");
    runFrames(2);
    EXPECT_TRUE(answers_.empty());
}

}  // namespace
