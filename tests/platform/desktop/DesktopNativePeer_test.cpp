#include "platform/desktop/DesktopNativePeer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace {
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

    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0], R"(bridge> {"calling_method_name":"rateApp"})");
    EXPECT_EQ(log.lines[1].rfind("call> postAnalyticsData {", 0), 0u) << log.lines[1];
    EXPECT_EQ(log.lines[1].find("SECRET-TOKEN14"), std::string::npos) << log.lines[1];
}
