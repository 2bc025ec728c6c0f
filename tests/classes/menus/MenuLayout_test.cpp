// The menus as a player reads them: the lobby's balance, the countdown inside its button, the daily
// challenges' scroll bar in sight against its board, the task banner's words clear of its edge.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "MenuSceneFixture.h"
#include "engine/nodes/Label.h"
#include "engine/renderer/RecordingRenderer.h"
#include "engine/ui/ScrollView.h"
#include "menus/BalancePanel.h"
#include "menus/DaliyChallenge.h"
#include "menus/Lobby.h"

using engine::Node;
using engine::Rect;

namespace {

Rect worldBox(const Node* node) {
    const engine::Size size = node->getContentSize();
    return node->getNodeToWorldTransform().apply(Rect(0, 0, size.width, size.height));
}

bool within(const Rect& inner, const Rect& outer) {
    return inner.getMinX() >= outer.getMinX() && inner.getMaxX() <= outer.getMaxX() &&
           inner.getMinY() >= outer.getMinY() && inner.getMaxY() <= outer.getMaxY();
}

class MenuLayoutTest : public MenuSceneFixture {
protected:
    Lobby* openLobby() {
        openScene(kSceneLobby);
        lobby = dynamic_cast<Lobby*>(runningScene()->getChildByTag(Lobby::kTag));
        return lobby;
    }
    BalancePanel* balancePanel() const {
        return dynamic_cast<BalancePanel*>(
            find(lobby, [](Node* n) { return dynamic_cast<BalancePanel*>(n); }));
    }
    Lobby* lobby = nullptr;
};

// The lobby shows the balance in the table's panel; a collected bonus counts up with the coin
// flight and ends on the balance.
TEST_F(MenuLayoutTest, TheLobbyShowsTheBalanceAndCountsTheBonusUpWithTheCoinFlight) {
    store()->setStringForKey("total_chips", "900");
    ASSERT_NE(openLobby(), nullptr);
    BalancePanel* panel = balancePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getBalanceLabel()->getText(), "900");
    EXPECT_TRUE(within(worldBox(panel), Rect(0, 0, 1024, 768)));
    ASSERT_EQ(lobby->getTimerLabel()->getTag(), Lobby::kBonusReady);

    tap(findTag(lobby, Lobby::kBonusTag));
    EXPECT_EQ(DataModel::sharedDataModel()->getUserTotalAmount(), 1400u);
    EXPECT_TRUE(panel->isCountingUp());
    runFor(2.0);  // the coins are still flying: the count is on its way
    const std::string midway = panel->getBalanceLabel()->getText();
    EXPECT_NE(midway, "900");
    EXPECT_NE(midway, "1,400");
    runFor(3.0);  // the flight (4.64 s) is over
    EXPECT_FALSE(panel->isCountingUp());
    EXPECT_EQ(panel->getBalanceLabel()->getText(), "1,400");
}

// Labels that grow stay in their boxes: the lobby's balance at the largest amount, the countdown in
// its button.
TEST_F(MenuLayoutTest, TheLargestBalanceAndTheCountdownFitTheirBoxes) {
    store()->setStringForKey("total_chips", std::to_string(std::numeric_limits<uint64_t>::max() - 1));
    store()->setStringForKey("bonus_hour", std::to_string(kStartTime));
    ASSERT_NE(openLobby(), nullptr);
    runFor(1.0);
    BalancePanel* panel = balancePanel();
    ASSERT_NE(panel, nullptr);
    engine::Label* balance = panel->getBalanceLabel();
    EXPECT_EQ(balance->getText().size(), 26u);
    Node* well = findImage(panel, "balancebutton.png");
    ASSERT_NE(well, nullptr);
    EXPECT_TRUE(within(worldBox(balance), worldBox(well))) << "the balance runs out of its well";
    EXPECT_LT(balance->getDrawnFontSize(), balance->getFontSize());

    engine::Label* timer = lobby->getTimerLabel();
    EXPECT_EQ(timer->getText(), "00:59:59");
    const Rect button = worldBox(findTag(lobby, Lobby::kBonusTag));
    const Rect digits = worldBox(timer);
    EXPECT_TRUE(within(digits, button));
    // Room on both sides: the digits take no more than four fifths of the button.
    EXPECT_LE(digits.size.width, button.size.width * 0.8f + 1);
    EXPECT_NEAR(digits.getMidX(), button.getMidX(), 3);
}

// Six tasks in a list that shows four and a half: its bar stands out from the dark board.
TEST_F(MenuLayoutTest, TheDailyChallengesScrollBarIsInSight) {
    store()->setStringForKey("daily_Chanllenge_Points", "#1,#3,#7,#8,#11,#12,");
    store()->setStringForKey("daily_challenge_time", std::to_string(kStartTime));
    ASSERT_NE(openLobby(), nullptr);
    DaliyChallenge* popup = DaliyChallenge::create();
    ASSERT_NE(popup, nullptr);
    runningScene()->addChild(popup, 200);
    auto* list = dynamic_cast<engine::ui::ScrollView*>(
        find(popup, [](Node* n) { return dynamic_cast<engine::ui::ScrollView*>(n) != nullptr; }));
    ASSERT_NE(list, nullptr);
    engine::RecordingRenderer renderer;
    director()->setRenderer(&renderer);
    runFrame();
    director()->setRenderer(nullptr);
    const Rect view = worldBox(list);
    bool seen = false;
    for (const auto& call : renderer.getCalls()) {
        if (call.kind != engine::RecordingRenderer::Kind::Triangles || call.points.empty()) continue;
        Rect bar(call.points[0], engine::Size::ZERO);
        for (const engine::Vec2& p : call.points) bar = bar.unionWithRect(Rect(p, engine::Size::ZERO));
        if (bar.getMinX() < view.getMaxX() - 30 || bar.getMaxX() > view.getMaxX()) continue;
        seen = true;
        const int light = (call.colour.r * 3 + call.colour.g * 6 + call.colour.b) / 10;
        EXPECT_GE(light, 150) << "the bar is too dark for the navy board";
        EXPECT_GE(call.colour.a, 200);
        EXPECT_GE(bar.size.width, 6);
    }
    EXPECT_TRUE(seen) << "no scroll bar drawn at the list's right edge";
}

// The task banner's words keep a margin from its top edge.
TEST_F(MenuLayoutTest, TheTaskBannerLeavesRoomAboveItsWords) {
    store()->setStringForKey("daily_Chanllenge_Points", "#1,#3,#8,#9,#11,#12,");
    store()->setStringForKey("daily_challenge_time", std::to_string(kStartTime));
    ASSERT_NE(openLobby(), nullptr);
    tap(findTag(lobby, Lobby::kBonusTag));
    runFor(0.6);  // slid in
    Node* banner = taskBanner();
    ASSERT_NE(banner, nullptr);
    Node* words = findText(banner, "Collect hourly bonus 3 times");
    ASSERT_NE(words, nullptr);
    const Rect board = worldBox(banner), text = worldBox(words);
    EXPECT_GE(board.getMaxY() - text.getMaxY(), board.size.height * 0.12f) << "the words touch the top edge";
    EXPECT_TRUE(within(text, board));
}

}  // namespace
