/*
 * Checks the lobby from the entry decision down to its buttons. The first test hands plain facts
 * to chooseEntryPopup and needs no scene; the others use LobbyTest, which opens the real scene on
 * the headless director, taps or presses keys, and reads the outcome from nodes, stored values,
 * sounds and bridge messages. Starting values go into the store before openLobby, so that the
 * lobby finds them on entry. Time moves only through runFrame and runFor, so the waits in the
 * tests are exact amounts of game time.
 */
#include "menus/Lobby.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "MenuSceneFixture.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/MenuItem.h"

using engine::Node;
using Entry = Lobby::EntryPopup;

TEST(LobbyEntryPopup, FirstThatAppliesInOrder) {
    // Rater-eligible facts: server offers it, X = 10, never closed, 11 games.
    auto facts = [](auto change) {
        Lobby::EntryFacts f;
        f.serverOffersRater = true;
        f.raterAfterGames = 10;
        f.gamesPlayed = 11;
        // Runs after the defaults are set, so a row names only what differs from a player who is
        // due the rater.
        change(f);
        return f;
    };
    const struct {
        const char* name;
        Lobby::EntryFacts facts;
        Entry expected;
    } cases[] = {
        {"receipt beats all", facts([](auto& f) {
             // All three higher-ranking facts hold at once, on top of the rater's, so only the
             // order of the checks can give this result.
             f.receiptPending = true;
             f.arrearsCoins = 700;
             f.friendsAccepted = true;
         }),
         Entry::ResendReceipt},
        {"arrears beat friends", facts([](auto& f) {
             // One coin is the smallest debt that counts; the last row shows that 0 falls through
             // to the rater.
             f.arrearsCoins = 1;
             f.friendsAccepted = true;
         }),
         Entry::Arrears},
        {"friends beat rater", facts([](auto& f) { f.friendsAccepted = true; }), Entry::InviteFriends},
        {"c=0 g=X", facts([](auto& f) { f.gamesPlayed = 10; }), Entry::None},
        {"c=0 g=X+1", facts([](auto&) {}), Entry::Rater},
        {"c=1 g=2X", facts([](auto& f) {
             // One close doubles the threshold: 2 x 10 = 20 games, and the count must be above it,
             // so 20 is still too few and 21 in the next row is enough.
             f.raterCloseCount = 1;
             f.gamesPlayed = 20;
         }),
         Entry::None},
        {"c=1 g=2X+1", facts([](auto& f) {
             f.raterCloseCount = 1;
             f.gamesPlayed = 21;
         }),
         Entry::Rater},
        {"c=2 never", facts([](auto& f) {
             // After two closes the number of games no longer matters. 100000 is far above any
             // multiple of X that the earlier rows would suggest.
             f.raterCloseCount = 2;
             f.gamesPlayed = 100000;
         }),
         Entry::None},
        {"rated (c=5) never", facts([](auto& f) {
             f.raterCloseCount = 5;
             f.gamesPlayed = 100000;
         }),
         Entry::None},
        {"shown this launch", facts([](auto& f) { f.raterShownThisLaunch = true; }), Entry::None},
        {"server does not offer it", facts([](auto& f) { f.serverOffersRater = false; }), Entry::None},
        {"arrears of 0 are none", facts([](auto& f) { f.arrearsCoins = 0; }), Entry::Rater},
    };
    for (const auto& c : cases) EXPECT_EQ(Lobby::chooseEntryPopup(c.facts), c.expected) << c.name;
}

class LobbyTest : public MenuSceneFixture {
protected:
    // May be called again within a test to enter the lobby a second time. The member then points
    // to the new layer, so nodes taken from the earlier one must not be used afterwards. The
    // result is null if the running scene has no Lobby under that tag.
    Lobby* openLobby() {
        openScene(kSceneLobby);
        lobby = dynamic_cast<Lobby*>(runningScene()->getChildByTag(Lobby::kTag));
        return lobby;
    }
    // Sees visible nodes only, so a hidden button counts as absent.
    Node* button(int tag) const { return findTag(lobby, tag); }
    Lobby* lobby = nullptr;
};

// Scene and layer share one tag. The lookup in openLobby still yields the layer, because
// getChildByTag searches the children and not the scene itself.
TEST_F(LobbyTest, SceneAndLayerCarryTheLobbyTag) {
    ASSERT_NE(openLobby(), nullptr);
    EXPECT_EQ(runningScene()->getTag(), Lobby::kTag);
    EXPECT_TRUE(lobby->isKeyBackEnabled());
    for (int tag : {1, 2, 3, 5, 6, 7, 8, 9, 10, 12}) EXPECT_NE(button(tag), nullptr) << "button " << tag;
}

TEST_F(LobbyTest, PendingReceiptSuppressesArrearsAndGivesTheBackKeyBack) {
    store()->setStringForKey("receipt", "receipt-123");
    store()->setIntegerForKey("arear_coins", 700);
    openLobby();
    EXPECT_EQ(findTag(runningScene(), DataModel::kArearsPopupTag), nullptr);
    // The re-send cannot run yet and ends as a failure: the back key works again.
    EXPECT_TRUE(lobby->isKeyBackEnabled());

    // Only the receipt goes; the 700 coins stay stored, so the next entry falls through to the
    // arrears popup.
    AppAnalyticsHandler::getInstance()->updateInAppPurchaseReceiptId("");
    openLobby();
    EXPECT_NE(findTag(runningScene(), DataModel::kArearsPopupTag), nullptr);
    // The back key leaves the game alone while the shared popup is open.
    backKey();
    // Two presses this close would end the game in the plain lobby. The 0.6 s that follow outlast
    // the half second the ending takes, so a wrong ending would show.
    backKey();
    runFor(0.6);
    EXPECT_FALSE(director()->isEnded());
}

TEST_F(LobbyTest, FirstHourlyBonusPaysFiveHundredAndCountsDown) {
    store()->setStringForKey("total_chips", "900");
    store()->setStringForKey("daily_Chanllenge_Points", "#1,#3,#8,#9,#11,#12,");
    store()->setStringForKey("daily_challenge_time", std::to_string(kStartTime));
    openLobby();
    // No bonus_hour has been stored, and a player without one can collect at once.
    ASSERT_EQ(lobby->getTimerLabel()->getTag(), Lobby::kBonusReady);
    EXPECT_EQ(button(Lobby::kBonusTag)->getImageName(), "collectbonusbutton.png");

    tap(button(Lobby::kBonusTag));
    // 900 + 500 = 1400, checked in memory here and in the store on the next line.
    EXPECT_EQ(DataModel::sharedDataModel()->getUserTotalAmount(), 1400u);
    EXPECT_EQ(store()->getStringForKey("total_chips", ""), "1400");
    EXPECT_EQ(lobby->getTimerLabel()->getTag(), Lobby::kBonusCounting);
    EXPECT_EQ(button(Lobby::kBonusTag)->getImageName(), "timerbutton.png");
    EXPECT_EQ(soundsPlayed("BlackJackCoinSound.mp3"), 1u);
    runFor(1.0);
    // One second of the 3600 has gone: 3599 s reads as 59 minutes and 59 seconds.
    EXPECT_EQ(lobby->getTimerLabel()->getText(), "00:59:59");

    // The collection counts for task 1 with its banner.
    EXPECT_EQ(store()->getIntegerForKey("collect_hourly_bonus", 0), 1);
    Node* banner = taskBanner();
    ASSERT_NE(banner, nullptr);
    EXPECT_NE(findText(banner, "Collect hourly bonus 3 times"), nullptr);
    EXPECT_NE(findText(banner, "1/3"), nullptr);

    // Tapping again while it counts down only plays the tap sound.
    tap(button(Lobby::kBonusTag));
    EXPECT_EQ(DataModel::sharedDataModel()->getUserTotalAmount(), 1400u);
    EXPECT_EQ(soundsPlayed("BlackJackCoinSound.mp3"), 1u);
    EXPECT_EQ(soundsPlayed("button_tap.mp3"), 2u);
}

TEST_F(LobbyTest, HourlyBonusWithOnlyTaskSevenShowsItsBanner) {
    store()->setStringForKey("daily_Chanllenge_Points", "#3,#5,#7,#8,#11,#12,");
    store()->setStringForKey("daily_challenge_time", std::to_string(kStartTime));
    std::vector<std::pair<int, int>> banners;
    // Takes the place of the bridge node's presenter, so calls are recorded as task and progress.
    // It has to come after SetUp, which creates that node.
    UserDefaultsClass::setTaskBannerPresenter(
        [&banners](int task, int progress) { banners.emplace_back(task, progress); });
    openLobby();
    tap(button(Lobby::kBonusTag));
    // Compares the whole list: one call for task 7 at progress 1. A call for task 1, which is not
    // among today's tasks, would fail here.
    EXPECT_EQ(banners, (std::vector<std::pair<int, int>>{{7, 1}}));
}

TEST_F(LobbyTest, BonusBecomesReadyAgainAfterAnHour) {
    // Puts the last collection 3598 s in the past, which leaves 2 s of the hour.
    store()->setStringForKey("bonus_hour", std::to_string(kStartTime - 3600 + 2));
    openLobby();
    EXPECT_EQ(lobby->getTimerLabel()->getTag(), Lobby::kBonusCounting);
    EXPECT_EQ(lobby->getTimerLabel()->getText(), "00:00:02");
    EXPECT_EQ(button(Lobby::kBonusTag)->getImageName(), "timerbutton.png");
    runFor(2.5);
    EXPECT_EQ(lobby->getTimerLabel()->getTag(), Lobby::kBonusReady);
    EXPECT_EQ(button(Lobby::kBonusTag)->getImageName(), "collectbonusbutton.png");
}

TEST_F(LobbyTest, CoinFlightPlaysItsFramesThenLeaves) {
    openLobby();
    tap(button(Lobby::kBonusTag));
    Node* flight = findImage(lobby, "Coinfly001.png");
    ASSERT_NE(flight, nullptr);
    // The flight is removed from its parent when it ends, which could free it. This reference
    // keeps it valid for the getParent check below and is given back at the end.
    flight->retain();
    // 116 frames of 0.04 s: at 4.5 s the 113th frame (index 112) shows; at 4.64 s the flight is over.
    runFor(4.5);
    // 4.5 / 0.04 = 112.5, hence index 112. File numbers start at 1 and are padded to two digits
    // after "Coinfly0", so the first is 001 and this one 0113.
    EXPECT_EQ(flight->getImageName(), "Coinfly0113.png");
    EXPECT_NE(flight->getParent(), nullptr);
    // The lobby's interstitial is asked for when the flight ends (the decision stores its source).
    EXPECT_EQ(store()->getIntegerForKey("advertisement", -1), -1);
    // 4.5 + 0.16 = 4.66 s, just past the 116 x 0.04 = 4.64 s of the flight.
    runFor(0.16);
    EXPECT_EQ(flight->getParent(), nullptr);
    EXPECT_NE(store()->getIntegerForKey("advertisement", -1), -1);
    flight->release();
}

TEST_F(LobbyTest, TwoQuickBackPressesEndTheGame) {
    openLobby();
    backKey();
    runFor(1.5);
    backKey();
    runFor(0.8);
    EXPECT_FALSE(director()->isEnded()) << "presses 1.5 s apart";

    // Lets the late press above grow old, so that it cannot pair with the next one.
    runFor(1.5);
    backKey();
    runFor(0.3);
    backKey();
    // Together with the frame inside backKey this is about 0.47 s, just short of the half second;
    // the further 0.1 s below crosses it.
    runFor(0.45);
    EXPECT_FALSE(director()->isEnded()) << "ends only 0.5 s after the second press";
    runFor(0.1);
    EXPECT_TRUE(director()->isEnded());
    EXPECT_EQ(sentMessages(), std::vector<std::string>{"onStopNotification"});
}

TEST_F(LobbyTest, BackKeyWaitsForPopupsAndComesBackWhenTheyClose) {
    openLobby();
    tap(button(Lobby::kSettingsTag));
    EXPECT_FALSE(lobby->isKeyBackEnabled());
    backKey();  // closes the settings
    EXPECT_TRUE(lobby->isKeyBackEnabled());
    // The press that closed the settings went to the popup, so two fresh ones are made here.
    backKey();
    backKey();
    runFor(0.6);
    EXPECT_TRUE(director()->isEnded());
}

TEST_F(LobbyTest, PlayLeadsToTheTableSelection) {
    openLobby();
    tap(button(Lobby::kPlayTag));
    // Gives the new scene a frame to take over. The lobby pointer is not to be used after this.
    runFrame();
    EXPECT_EQ(runningScene()->getTag(), 10002);
}

TEST_F(LobbyTest, LeaderboardAndFacebookButtonsSendTheirMessages) {
    openLobby();
    tap(button(Lobby::kLeaderboardTag));
    tap(button(Lobby::kFacebookTag));
    EXPECT_EQ(sentMessages(), (std::vector<std::string>{"showLeaderBoard", "loginButtonClicked"}));
    // Logged in: the invite popup opens at once and takes the back key; it sends nothing before
    // its reachability probe answers.
    AppAnalyticsHandler::getInstance()->setlogged_as(1);
    tap(button(Lobby::kFacebookTag));
    EXPECT_EQ(sentMessages().size(), 2u);
    EXPECT_NE(lobby->getChildByTag(10007), nullptr);
    EXPECT_FALSE(lobby->isKeyBackEnabled());
    // A login reported while it is open opens no second one.
    NDKManager::getInstance()->FacebookLoginSucessfully(nullptr, engine::Value());
    // Counts the children, because getChildByTag would stop at the first match and hide a
    // duplicate.
    size_t popups = 0;
    for (Node* child : lobby->getChildren()) popups += child->getTag() == 10007 ? 1 : 0;
    EXPECT_EQ(popups, 1u);
    backKey();
    EXPECT_EQ(lobby->getChildByTag(10007), nullptr);
    EXPECT_TRUE(lobby->isKeyBackEnabled());
}

TEST_F(LobbyTest, RaterOfferedOnEntryOncePerLaunch) {
    ServerData* server = ServerData::getInstance();
    server->setserver_show_special_popup_2(true);
    server->setserver_after_xgames_show_specialpopup(10);
    // 11 games against a threshold of 10, with no close recorded, is the "c=0 g=X+1" row of the
    // table above.
    store()->setIntegerForKey("total_games_played", 11);
    openLobby();
    auto raterOpen = [this] {
        // Recognises the rater by a plain Layer holding a visible-tree child tagged 2325, as it
        // has no tag of its own to look up here.
        return find(lobby, [](Node* n) { return n->getClassName() == "Layer" && n->getChildByTag(2325); }) !=
               nullptr;
    };
    EXPECT_TRUE(raterOpen());
    EXPECT_TRUE(DataModel::sharedDataModel()->getRatingPopupShown());
    EXPECT_FALSE(lobby->isKeyBackEnabled());

    // The games and the server's offer are unchanged, so only the shown-this-launch flag can hold
    // the rater back.
    openLobby();
    EXPECT_FALSE(raterOpen()) << "a second entry in the same launch";
    EXPECT_TRUE(lobby->isKeyBackEnabled());
}
