/*
 * Taps through the star-rating popup as the lobby shows it, then checks what each way out leaves
 * behind: the stored star and closing counter, the messages sent to the Java side, and the lobby's
 * back key. A test calls open() before looking inside the popup, because star() and the tag
 * lookups search below the pointer that open() keeps. Once a tap may have closed the popup,
 * findRater() searches the lobby afresh and gives null, since the kept pointer says nothing about
 * whether the node is still there.
 */
#include "menus/AndroidAppRater.h"

#include <gtest/gtest.h>

#include "MenuSceneFixture.h"
#include "menus/Lobby.h"

using engine::Node;

class AndroidAppRaterTest : public MenuSceneFixture {
protected:
    // The popup is asked for directly from the lobby, and one frame runs before the search so that
    // it can appear. The result is null if it did not, which is why tests assert on it first.
    AndroidAppRater* open() {
        openScene(kSceneLobby);
        lobby = dynamic_cast<Lobby*>(runningScene()->getChildByTag(Lobby::kTag));
        lobby->showAndroidAppRatingPopUp();
        runFrame();
        rater = findRater();
        return rater;
    }
    AndroidAppRater* findRater() const {
        return dynamic_cast<AndroidAppRater*>(
            find(lobby, [](Node* n) { return dynamic_cast<AndroidAppRater*>(n) != nullptr; }));
    }
    // Both tag and picture must match: the tags are plain star indexes from 0, small enough for
    // some other node to carry too.
    Node* star(int i) const {
        return find(rater, [i](Node* n) {
            return n->getTag() == i && n->getImageName() == "rating_popup/star_bg.png";
        });
    }
    int closeCount() const { return store()->getIntegerForKey("android_close_rating", 0); }
    Lobby* lobby = nullptr;
    AndroidAppRater* rater = nullptr;
};

TEST_F(AndroidAppRaterTest, SubmitWithoutAStarAsksForOne) {
    ASSERT_NE(open(), nullptr);
    EXPECT_TRUE(DataModel::sharedDataModel()->getRatingPopupShown());
    EXPECT_FALSE(lobby->isKeyBackEnabled());
    tap(findTag(rater, AndroidAppRater::kSubmitTag));
    EXPECT_EQ(engine::Device::recordedMessageBoxes(),
              (std::vector<engine::Device::MessageBoxCall>{{"", AndroidAppRater::kRateFirstText}}));
    EXPECT_EQ(findRater(), rater);
    // The rater does not react to the back key.
    backKey();
    EXPECT_EQ(findRater(), rater);
}

// Indexes start at 0, so star(3) fills four stars and the later star(1) leaves two.
TEST_F(AndroidAppRaterTest, StarsFillUpToTheOneTapped) {
    ASSERT_NE(open(), nullptr);
    tap(star(3));
    for (int i = 0; i < AndroidAppRater::kStarCount; ++i)
        EXPECT_EQ(rater->getFilledStar(i)->isVisible(), i <= 3) << i;
    tap(star(1));
    for (int i = 0; i < AndroidAppRater::kStarCount; ++i)
        EXPECT_EQ(rater->getFilledStar(i)->isVisible(), i <= 1) << i;
    // What is stored is the index of the last star tapped, not the number of stars.
    EXPECT_EQ(store()->getIntegerForKey("android_app_rate_stars", -1), 1);
    EXPECT_EQ(soundsPlayed("button_tap.mp3"), 2u);
}

TEST_F(AndroidAppRaterTest, FiveStarsSendRateAppAndClose) {
    ASSERT_NE(open(), nullptr);
    tap(star(4));
    tap(findTag(rater, AndroidAppRater::kSubmitTag));
    EXPECT_EQ(sentMessages(), std::vector<std::string>{"rateApp"});
    EXPECT_EQ(closeCount(), AndroidAppRater::kRatedCloseCount);
    EXPECT_EQ(findRater(), nullptr);
    EXPECT_TRUE(lobby->isKeyBackEnabled());
}

TEST_F(AndroidAppRaterTest, TwoStarsOfferTheMailInstead) {
    ASSERT_NE(open(), nullptr);
    tap(star(1));
    tap(findTag(rater, AndroidAppRater::kSubmitTag));
    EXPECT_TRUE(sentMessages().empty());
    EXPECT_EQ(closeCount(), AndroidAppRater::kRatedCloseCount);
    EXPECT_EQ(findTag(rater, AndroidAppRater::kTag), nullptr) << "the stars are gone";
    Node* send = findTag(rater, AndroidAppRater::kSendMailTag);
    ASSERT_NE(send, nullptr);
    tap(send);
    EXPECT_EQ(sentMessages(), std::vector<std::string>{"feedBack"});
    EXPECT_EQ(findRater(), nullptr);
    EXPECT_TRUE(lobby->isKeyBackEnabled());
}

// A stored 0 is the first star, not the lack of one, so submitting works here without a tap.
TEST_F(AndroidAppRaterTest, StarFromAnEarlierShowingCountsAndClosingCounts) {
    store()->setIntegerForKey("android_app_rate_stars", 0);
    ASSERT_NE(open(), nullptr);
    tap(findTag(rater, AndroidAppRater::kSubmitTag));
    EXPECT_NE(findTag(rater, AndroidAppRater::kDoneTag), nullptr) << "one star: the mail popup";
    tap(findTag(rater, AndroidAppRater::kDoneTag));
    EXPECT_TRUE(sentMessages().empty());

    // Submitting sets the counter to kRatedCloseCount, so it goes back to 0 here for the two
    // closings to add up to 2.
    store()->setIntegerForKey("android_close_rating", 0);
    open();
    tap(findTag(rater, AndroidAppRater::kCloseTag));
    open();
    tap(findTag(rater, AndroidAppRater::kNoThanksTag));
    EXPECT_EQ(closeCount(), 2);
    EXPECT_TRUE(lobby->isKeyBackEnabled());
}
