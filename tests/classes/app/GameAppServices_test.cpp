// The service stages of the application object: start-up order, pause and resume, exit.
#include <gtest/gtest.h>

#include <memory>

#include "app/GameApp.h"
#include "classes/app/AppFixture.h"
#include "classes/services/ServicesFixture.h"
#include "common/BuildSettings.h"
#include "engine/director/Director.h"
#include "engine/network/FakeHttpTransport.h"
#include "engine/network/HttpClient.h"

using engine::Value;

namespace {
// Launches the whole application before each test with two recorders in place: the peer keeps the
// calls made to the native side, and the fake transport keeps the HTTP requests. Tests therefore
// judge start-up by what was recorded, not by the application's inner state.
class GameAppServicesTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        NativePeer::install(&peer);
        // Peer, settings and transport all have to be in place before launch, because
        // applicationDidFinishLaunching already sends bridge messages and requests that the tests
        // count.
        std::string error;
        ASSERT_TRUE(BuildSettings::getInstance()->loadFromFile(
            CARDORIA_SOURCE_DIR "/config/cardoria.settings", error));
        auto transport = std::make_unique<engine::network::FakeHttpTransport>();
        // The client takes ownership in the move below, so this raw pointer is only for reading
        // and is valid until TearDown destroys the client.
        http = transport.get();
        engine::network::HttpClient::getInstance()->setTransport(std::move(transport));
        app = std::make_unique<GameApp>();
        app->initGLContextAttrs();
        ASSERT_TRUE(app->applicationDidFinishLaunching());
    }
    void TearDown() override {
        // The application goes first, while the peer and the transport its exit may still reach
        // exist. The peer is uninstalled before the member it points to dies with the fixture.
        app.reset();
        AppFixture::TearDown();
        engine::network::HttpClient::destroyInstance();
        BuildSettings::destroyInstance();
        NativePeer::install(nullptr);
    }
    std::vector<std::string> appStates() const {
        std::vector<std::string> states;
        for (const RecordingPeer::Call& call : peer.calls) {
            // Other calls to the peer are skipped, so the result holds one app_state for each
            // posted analytics record, in posting order.
            if (call.method != "postAnalyticsData") continue;
            Value record;
            engine::json::parse(call.text, record);
            states.push_back(record.asValueMap().at("app_state").asString());
        }
        return states;
    }
    std::vector<std::string> requestedPaths() const {
        std::vector<std::string> paths;
        for (const auto& request : http->requests()) {
            std::string url = request.url;
            // Cuts off scheme and host, leaving the method and the path with its query. A URL
            // without "/appconfig/" would make substr throw, which fails the test.
            paths.push_back(std::string(request.method()) + " " + url.substr(url.find("/appconfig/")));
        }
        return paths;
    }

    RecordingPeer peer;
    engine::network::FakeHttpTransport* http = nullptr;
    std::unique_ptr<GameApp> app;
};
}  // namespace

TEST_F(GameAppServicesTest, StartUpBringsTheBridgeUpFirstAndAsksForTheConfiguration) {
    EXPECT_EQ(engine::Director::getInstance()->getNotificationNode(), NDKManager::getInstanceIfCreated());
    EXPECT_NE(ServerData::getInstanceIfCreated(), nullptr);
    EXPECT_NE(AppAnalyticsHandler::getInstanceIfCreated(), nullptr);
    EXPECT_EQ(requestedPaths(),
              (std::vector<std::string>{"GET /appconfig/marketing.php?appid=cardoria-desktop",
                                        "POST /appconfig/get_notif_templates.php?appid=cardoria-desktop"}));
    ASSERT_FALSE(peer.bridgeMessages().empty());
    EXPECT_EQ(peer.bridgeMessages()[0].asValueMap().at("calling_method_name"), Value("getAnalyticsEvents"));
}

TEST_F(GameAppServicesTest, HandOverToTheLobbyAsksTheJavaSideForTheFacebookFriends) {
    // Compares whole messages, so one that carried any further key would not be counted.
    auto fetches = [this] {
        int count = 0;
        for (const Value& message : peer.bridgeMessages())
            count += message == Value(engine::ValueMap{{"calling_method_name", "fetchUserFacebookFriends"}})
                         ? 1
                         : 0;
        return count;
    };
    runFor(0.45);
    EXPECT_EQ(fetches(), 0) << "the splash is still showing";
    runFor(0.1);
    ASSERT_EQ(engine::Director::getInstance()->getRunningScene()->getTag(), 10001);
    EXPECT_EQ(fetches(), 1);
    // A further second shows that the request belongs to the hand-over and is not repeated by
    // later frames.
    runFor(1.0);
    EXPECT_EQ(fetches(), 1);
}

TEST_F(GameAppServicesTest, PauseAndResumePostTheRecordAndResumeAsksAgain) {
    runFor(1.0);
    app->applicationDidEnterBackground();
    app->applicationWillEnterForeground();
    EXPECT_EQ(appStates(), (std::vector<std::string>{"0", "1"}));
    // Two requests come from the launch and the third from the resume; pausing adds none.
    ASSERT_EQ(http->requests().size(), 3u);
    EXPECT_EQ(requestedPaths().back(), "GET /appconfig/marketing.php?appid=cardoria-desktop");
}

TEST_F(GameAppServicesTest, ExitDestroysTheServicesLast) {
    runFor(1.0);
    app.reset();
    // These accessors can report null, which is what lets the test see that a service is gone.
    EXPECT_EQ(NDKManager::getInstanceIfCreated(), nullptr);
    EXPECT_EQ(ServerData::getInstanceIfCreated(), nullptr);
    EXPECT_EQ(AppAnalyticsHandler::getInstanceIfCreated(), nullptr);
    EXPECT_EQ(engine::Director::getInstance()->getNotificationNode(), nullptr);
}
