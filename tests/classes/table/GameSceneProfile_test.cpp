// The player profile as the table feeds it: every dealt seat and split counts a game, every stake
// and the extra stakes of a split or double count towards the bets, and each settled hand counts
// as won or lost with what it won, blackjacks apart.
#include <gtest/gtest.h>

#include "classes/table/TableSceneFixture.h"

namespace {
// The profile's stored counters.
struct Profile {
    int played = 0, won = 0, lost = 0, blackjacks = 0;
    uint64_t bet = 0, winnings = 0;

    static Profile stored() {
        engine::UserDefault* store = engine::UserDefault::getInstance();
        Profile p;
        p.played = store->getIntegerForKey("total_games_played", 0);
        p.won = store->getIntegerForKey("total_games_win", 0);
        p.lost = store->getIntegerForKey("total_games_loose", 0);
        p.blackjacks = store->getIntegerForKey("maximum_win", 0);
        p.bet = std::stoull(store->getStringForKey("total_bet_amount", "0"));
        p.winnings = std::stoull(store->getStringForKey("total_win_amount", "0"));
        return p;
    }
    Profile minus(const Profile& o) const {
        return {played - o.played,         won - o.won, lost - o.lost,
                blackjacks - o.blackjacks, bet - o.bet, winnings - o.winnings};
    }
    bool operator==(const Profile& o) const {
        return played == o.played && won == o.won && lost == o.lost && blackjacks == o.blackjacks &&
               bet == o.bet && winnings == o.winnings;
    }
};

std::ostream& operator<<(std::ostream& out, const Profile& p) {
    return out << "played " << p.played << " won " << p.won << " lost " << p.lost << " blackjacks "
               << p.blackjacks << " bet " << p.bet << " winnings " << p.winnings;
}

class GameSceneProfileTest : public TableSceneFixture {};
}  // namespace

TEST_F(GameSceneProfileTest, EachDealAddsItsGamesStakesAndResults) {
    const struct {
        const char* label;
        std::vector<int> seats;  // 100 on each
        std::initializer_list<const char*> shoe;
        std::vector<int> presses;  // after the deal, each given time to settle
        uint64_t balanceAfter;
        Profile added;
    } deals[] = {
        // Seat 0 A+K, seat 1 20, seat 2 16 against the dealer's 18.
        {"blackjack, win and loss",
         {0, 1, 2},
         {"AS", "10H", "10D", "10C", "KD", "QH", "6S", "8C"},
         {kStandButton, kStandButton},
         5000 - 300 + 250 + 200,
         {3, 2, 1, 1, 300, 150 + 100}},
        // 11 doubled to 21 against 17: the doubled stake is bet and won.
        {"double",
         {1},
         {"5S", "10C", "6D", "7H", "10S"},
         {kDoubleButton},
         5000 + 200,
         {1, 1, 0, 0, 200, 200}},
        // 19 against 19: a push counts as won, with the stake it returns.
        {"push", {1}, {"10S", "9H", "9D", "10C"}, {kStandButton}, 5000, {1, 1, 0, 0, 100, 100}},
        // Eights split, 18 and 20 against 17: the split is a game of its own with its own stake.
        {"split",
         {1},
         {"8S", "9H", "8D", "8C", "3S", "KH", "9D"},
         {kSplitButton, kStandButton, kHitButton, kStandButton},
         5000 + 200,
         {2, 2, 0, 0, 200, 200}},
    };
    for (const auto& d : deals) {
        SCOPED_TRACE(d.label);
        openTable(5000);
        selectChip(100);
        for (int s : d.seats) tapCircle(s);
        stack(d.shoe);
        const Profile before = Profile::stored();
        press(kDealButton, 4);
        for (int tag : d.presses) press(tag, 3);
        ASSERT_EQ(table->getPhase(), GameScene::Phase::Settled);
        EXPECT_EQ(balance(), d.balanceAfter);
        EXPECT_EQ(Profile::stored().minus(before), d.added);
    }
}

TEST_F(GameSceneProfileTest, TheTableOpenedIsTheLastTablePlayed) {
    const struct {
        int kind;
        const char* name;
    } tables[] = {{2, "MEDIUM_BET_TABLE"}, {3, "NO_LIMIT_TABLE"}, {1, "LOW_BET_TABLE"}};
    for (const auto& t : tables) {
        openTable(500000, t.kind);
        EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("last_played"), t.name) << t.kind;
    }
}
