/*
 * Opens the settings popup as a player does, through the lobby's settings button, and checks what
 * its rows do. open() fills lobby and popup, which the helpers and tests read, so it has to run
 * before either is touched. Results are looked for outside the popup as well: in the stored keys,
 * the analytics handler, the recorded audio calls and addresses, and the sent messages.
 */
#include "menus/SettingMenu.h"

#include <gtest/gtest.h>

#include "MenuSceneFixture.h"
#include "engine/audio/AudioEngine.h"
#include "engine/nodes/MenuItem.h"
#include "menus/AboutUs.h"
#include "menus/Lobby.h"

using engine::Node;

class SettingMenuTest : public MenuSceneFixture {
protected:
    SettingMenu* open() {
        openScene(kSceneLobby);
        lobby = dynamic_cast<Lobby*>(runningScene()->getChildByTag(Lobby::kTag));
        tap(findTag(lobby, Lobby::kSettingsTag));
        // Found by type, not by tag. If the tap opened nothing, the result is null and the
        // ASSERT_NE in each test stops it there.
        popup =
            dynamic_cast<SettingMenu*>(find(lobby, [](Node* n) { return dynamic_cast<SettingMenu*>(n); }));
        return popup;
    }
    // The switch of a row: the item of that tag showing the on or off image.
    Node* switchOf(int tag) const {
        return find(popup, [tag](Node* n) {
            return n->getTag() == tag &&
                   (n->getImageName() == "onbutton.png" || n->getImageName() == "offbutton.png");
        });
    }
    Lobby* lobby = nullptr;
    SettingMenu* popup = nullptr;
};

TEST_F(SettingMenuTest, RowsFromTheBottomAreAboutFeedbackMusicSound) {
    ASSERT_NE(open(), nullptr);
    // Starts below the screen so that the first caption passes. Each next caption must be strictly
    // higher; world coordinates make labels with different parents comparable.
    float previous = -1;
    for (const char* caption : {"ABOUT US", "FEEDBACK", "BACKGROUND MUSIC", "SOUND EFFECT"}) {
        Node* label = findText(popup, caption);
        ASSERT_NE(label, nullptr) << caption;
        const float y = label->convertToWorldSpace(engine::Vec2::ZERO).y;
        EXPECT_GT(y, previous) << caption;
        previous = y;
    }
    EXPECT_NE(findTag(popup, SettingMenu::kMailButtonTag), nullptr);
    EXPECT_EQ(switchOf(SettingMenu::kSoundTag)->getImageName(), "onbutton.png");
}

TEST_F(SettingMenuTest, SoundSwitchIsStoredAndObeyed) {
    ASSERT_NE(open(), nullptr);
    // Counted after open(), so the tap on the lobby's settings button does not disturb the
    // comparison.
    const size_t tapsBefore = soundsPlayed("button_tap.mp3");
    tap(switchOf(SettingMenu::kSoundTag));
    // The default is the opposite of the expected value, so a key that was never written fails the
    // check. The other switch checks do the same.
    EXPECT_FALSE(store()->getBoolForKey("sound", true));
    EXPECT_FALSE(AppAnalyticsHandler::getInstance()->getsound());
    EXPECT_EQ(switchOf(SettingMenu::kSoundTag)->getImageName(), "offbutton.png");
    EXPECT_GE(audio()->count("stopAllEffects"), 1u);
    // Already silent for the very tap that switched it off, and for every effect after it.
    EXPECT_EQ(soundsPlayed("button_tap.mp3"), tapsBefore);
    EXPECT_EQ(GameManager::sharedGameManager()->playEffectSound("card_deal.mp3"), 0u);
    EXPECT_EQ(soundsPlayed("card_deal.mp3"), 0u);

    tap(switchOf(SettingMenu::kSoundTag));
    EXPECT_TRUE(store()->getBoolForKey("sound", false));
    // Switching on is heard: the setting has to change before the tap's own effect plays, which
    // adds exactly one.
    EXPECT_EQ(soundsPlayed("button_tap.mp3"), tapsBefore + 1);
}

TEST_F(SettingMenuTest, MusicSwitchPausesAndResumesTheBackgroundTrack) {
    // A track must be playing first, so that the switch has something to pause and later resume.
    GameManager::sharedGameManager()->playBackGroundMusic("music_lobby.mp3");
    ASSERT_NE(open(), nullptr);
    tap(switchOf(SettingMenu::kMusicTag));
    EXPECT_FALSE(store()->getBoolForKey("music", true));
    EXPECT_FALSE(AppAnalyticsHandler::getInstance()->getmusic());
    EXPECT_EQ(audio()->count("pauseBackgroundMusic"), 1u);
    tap(switchOf(SettingMenu::kMusicTag));
    EXPECT_TRUE(store()->getBoolForKey("music", false));
    EXPECT_EQ(audio()->count("resumeBackgroundMusic"), 1u);
}

TEST_F(SettingMenuTest, FeedbackSendsTheMailMessage) {
    ASSERT_NE(open(), nullptr);
    // The mail button and the caption are two targets for one action, so two taps send the message
    // twice.
    tap(findTag(popup, SettingMenu::kMailButtonTag));
    tap(findText(popup, "FEEDBACK"));
    EXPECT_EQ(sentMessages(), (std::vector<std::string>{"feedBack", "feedBack"}));
}

TEST_F(SettingMenuTest, AboutReplacesTheSettingsAndClosesStraightToTheLobby) {
    ASSERT_NE(open(), nullptr);
    tap(findText(popup, "ABOUT US"));
    EXPECT_EQ(find(runningScene(), [](Node* n) { return dynamic_cast<SettingMenu*>(n); }), nullptr);
    auto* about =
        dynamic_cast<AboutUs*>(find(runningScene(), [](Node* n) { return dynamic_cast<AboutUs*>(n); }));
    ASSERT_NE(about, nullptr);
    // The about popup hangs on the scene itself, not on the lobby, and the lobby's back key stays
    // off until it closes.
    EXPECT_EQ(about->getParent(), runningScene());
    EXPECT_FALSE(lobby->isKeyBackEnabled());

    tap(findTag(about, AboutUs::kPrivacyTag));
    tap(findTag(about, AboutUs::kTermsTag));
    // The addresses are recorded in the order they were opened, so privacy must come before terms.
    EXPECT_EQ(engine::Device::recordedURLs(),
              (std::vector<std::string>{"https://cardoria.example/privacy-policy/",
                                        "https://cardoria.example/terms-of-service/"}));
    tap(findTag(about, AboutUs::kCloseButtonTag));
    EXPECT_EQ(find(runningScene(), [](Node* n) { return dynamic_cast<AboutUs*>(n); }), nullptr);
    EXPECT_TRUE(lobby->isKeyBackEnabled());
}

TEST_F(SettingMenuTest, BackKeyClosesAndTheLobbyBackKeyWorksAgain) {
    ASSERT_NE(open(), nullptr);
    backKey();
    EXPECT_EQ(find(lobby, [](Node* n) { return dynamic_cast<SettingMenu*>(n); }), nullptr);
    EXPECT_TRUE(lobby->isKeyBackEnabled());
}
