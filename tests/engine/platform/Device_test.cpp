/*
 * Checks how web addresses and message boxes are passed on to the platform. An address is tested
 * first, and a refused one reaches neither the handler nor the record. With no handler installed,
 * accepted calls are only recorded, so tests can read them back. Handlers and records are static
 * and shared by all tests, which is why the fixture resets them before and after each one.
 */
#include "engine/platform/Device.h"

#include <gtest/gtest.h>

using engine::Device;

namespace {

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    // A null handler brings back the default one, which records.
    static void reset() {
        Device::setMessageBoxHandler(nullptr);
        Device::setOpenURLHandler(nullptr);
        Device::clearRecorded();
    }
};

TEST_F(DeviceTest, OnlyWebMailAndStoreAddressesAreOpenable) {
    // Accepted addresses have a known scheme, in either letter case, and something after it. The
    // refused ones have no scheme or another one, name no host or recipient, or contain a space or
    // a control character.
    const struct {
        const char* url;
        bool openable;
    } cases[] = {
        {"https://example.com/privacy.html", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/Terms", true},
        {"market://details?id=com.example.blackjack", true},
        {"mailto:support@example.com?subject=Feedback", true},
        {"https://play.google.com/store/apps/details?id=a&hl=en", true},
        {"", false},
        {"example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/x", false},
        {"https:", false},
        {"https://", false},
        {"https:///path", false},
        {"mailto:", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--new-window", false},
        {"https://example.com/;rm -rf ~", false},
        {"https://example.com/\x7f", false},
        {"-https://example.com", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(Device::isOpenableURL(c.url), c.openable);
    }
    // The prefix has 20 characters, so 8020 are accepted and 9020 refused; the length limit lies
    // between.
    EXPECT_TRUE(Device::isOpenableURL("https://example.com/" + std::string(8000, 'a')));
    EXPECT_FALSE(Device::isOpenableURL("https://example.com/" + std::string(9000, 'a')));
}

TEST_F(DeviceTest, DefaultHandlersRecordTheCalls) {
    Device::messageBox("Purchase", "Thank you!\nCoins added.");
    EXPECT_TRUE(Device::openURL("https://example.com/terms.html"));
    EXPECT_FALSE(Device::openURL("file:///etc/passwd"));

    EXPECT_EQ(Device::recordedMessageBoxes(),
              (std::vector<Device::MessageBoxCall>{{"Purchase", "Thank you!\nCoins added."}}));
    EXPECT_EQ(Device::recordedURLs(), std::vector<std::string>{"https://example.com/terms.html"});
    Device::clearRecorded();
    EXPECT_TRUE(Device::recordedMessageBoxes().empty());
    EXPECT_TRUE(Device::recordedURLs().empty());
}

TEST_F(DeviceTest, InstalledHandlersReceiveOnlyAcceptedURLs) {
    std::vector<std::string> opened;
    bool browserWorks = true;
    // browserWorks is captured by reference, so the test can make the installed handler fail later
    // on.
    Device::setOpenURLHandler([&](const std::string& url) {
        opened.push_back(url);
        return browserWorks;
    });
    std::vector<std::string> boxes;
    Device::setMessageBoxHandler(
        [&](const std::string& title, const std::string& text) { boxes.push_back(title + " | " + text); });

    EXPECT_TRUE(Device::openURL("market://details?id=com.example"));
    EXPECT_FALSE(Device::openURL("https://example.com/ --incognito"));
    browserWorks = false;
    // The address is fine and does reach the handler, as the list below shows; the false is the
    // handler's own answer.
    EXPECT_FALSE(Device::openURL("https://example.com"));
    Device::messageBox("Error", "No network");
    EXPECT_EQ(opened, (std::vector<std::string>{"market://details?id=com.example", "https://example.com"}));
    EXPECT_EQ(boxes, std::vector<std::string>{"Error | No network"});
    EXPECT_TRUE(Device::recordedURLs().empty());
    EXPECT_TRUE(Device::recordedMessageBoxes().empty());

    Device::setOpenURLHandler(nullptr);
    EXPECT_TRUE(Device::openURL("https://example.com"));
    // Just one entry, since the earlier addresses went to the handler and were not recorded.
    EXPECT_EQ(Device::recordedURLs().size(), 1u);
}

}  // namespace
