/*
 * Checks the player's stored records: the day's task list with its counters, the coin balance and
 * the lifetime statistics. A test first writes raw values under the store's keys, then fetches the
 * records, reports progress as a task number with an amount, and compares the counters in memory,
 * the stored keys and the banner callbacks. Day counters and statistics are loaded when the
 * records are created, so a test that wants a second load calls restart() first. The store keeps
 * its values across restart(), which is why several second halves set a key back to zero.
 */
#include "player/UserDefaultsClass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "PlayerStoreFixture.h"
#include "engine/base/Log.h"

namespace {

// Turns a list such as "#3,#6," into {3, 6}. stoi reads the digits after a '#' and stops at the
// comma. Text without a '#' gives an empty vector, and a '#' with no number after it makes stoi
// throw.
std::vector<int> parseTaskList(const std::string& list) {
    std::vector<int> tasks;
    // The increment inside the loop steps past the '#' just found. It gives stoi its starting
    // point and also moves the search on; without it find would return the same position for ever.
    size_t at = 0;
    while ((at = list.find('#', at)) != std::string::npos) tasks.push_back(std::stoi(list.substr(++at)));
    return tasks;
}

// The keys that make up one day's record: the task list itself and nine counters. The tests loop
// over them to see what a call wrote, so a day counter missing here would go unchecked. The
// spelling has to match the stored keys exactly.
const char* const kDayKeys[] = {
    "daily_Chanllenge_Points",    "played_tables",          "collect_hourly_bonus", "invite_Friends_ViaFb",
    "Winning_Score_MilestoneOne", "buy_Pack_InApp",         "Winning_BJ_score",     "Winning_Coins",
    "total_Bet_Placed",           "collect_coins_milestone"};

// Adds two helpers to the store fixture: one starts the records with a chosen task list, the other
// collects the banners that progress brings up.
class UserDefaultsClassTest : public PlayerStoreFixture {
protected:
    // The records of a player whose stored day holds this task list.
    UserDefaultsClass* recordsWithTasks(const std::string& list) {
        // The list has to be stored before the records are fetched, because the other day counters
        // are loaded only when a list is there. A test that has already fetched the records calls
        // restart() before coming here.
        store()->setStringForKey("daily_Chanllenge_Points", list);
        return UserDefaultsClass::getInstance();
    }
    // The presenter is set on the class, not on one instance, and the lambda writes into this
    // fixture's vector. Tests that do not call this leave banners empty.
    void recordBanners() {
        UserDefaultsClass::setTaskBannerPresenter(
            [this](int task, int progress) { banners.emplace_back(task, progress); });
    }
    // Task number and progress of each banner in the order shown: {6, 30000} is task 6 at 30,000
    // coins bet. The task is the one listed for the day, which can differ from the number the
    // progress was reported under.
    std::vector<std::pair<int, int>> banners;
};

}  // namespace

// The list has a fixed shape: two tasks from 1 to 6, two from 7 to 10, task 11, and one from 12 to
// 14. Order within a pair is free, so the checks test ranges and inequality instead of exact
// values.
TEST_F(UserDefaultsClassTest, NewDayHoldsSixDistinctTasksInGroupOrder) {
    UserDefaultsClass* records = UserDefaultsClass::getInstance();
    std::map<int, int> seen;
    // The draw varies, so one day proves little. If the draws are even, a given task from 1 to 6
    // is missing from a day with chance 2/3, and from 300 days practically never, which lets the
    // loop at the end demand each number.
    for (int day = 0; day < 300; ++day) {
        records->refreshDailyChallengesRecord(true);
        std::vector<int> tasks = parseTaskList(records->getDailyCounters().taskList);
        // This has to be an ASSERT: the lines below index tasks[0] to tasks[5] and would read past
        // the end of a shorter list.
        ASSERT_EQ(tasks.size(), 6u) << records->getDailyCounters().taskList;
        EXPECT_TRUE(tasks[0] >= 1 && tasks[0] <= 6 && tasks[1] >= 1 && tasks[1] <= 6);
        EXPECT_TRUE(tasks[2] >= 7 && tasks[2] <= 10 && tasks[3] >= 7 && tasks[3] <= 10);
        EXPECT_EQ(tasks[4], 11);
        EXPECT_TRUE(tasks[5] >= 12 && tasks[5] <= 14);
        EXPECT_NE(tasks[0], tasks[1]);
        EXPECT_NE(tasks[2], tasks[3]);
        for (int task : tasks) ++seen[task];
    }
    // Every task of every group turns up over many days.
    for (int task = 1; task <= 14; ++task) EXPECT_GT(seen[task], 0) << task;
    // The last day drawn must be the same text in the store as in memory, or a restart would bring
    // back other tasks.
    EXPECT_EQ(store()->getStringForKey("daily_Chanllenge_Points"), records->getDailyCounters().taskList);
}

TEST_F(UserDefaultsClassTest, NewDayClearsAndWritesEveryCounter) {
    store()->setIntegerForKey("Winning_Score_MilestoneOne", 7);
    store()->setStringForKey("played_tables", "1,2,");
    store()->setIntegerForKey("total_Bet_Placed", 40000);
    UserDefaultsClass* records = recordsWithTasks("#3,#6,#7,#8,#11,#12,");
    // Makes sure the 7 was really loaded; otherwise the zero expected after the refresh would
    // prove nothing.
    ASSERT_EQ(records->getDailyCounters().wins, 7);

    // With false the counters and the list are cleared in memory only. The stored 7 survives, and
    // the next step has to overwrite it.
    records->refreshDailyChallengesRecord(false);
    EXPECT_EQ(records->getDailyCounters().wins, 0);
    EXPECT_EQ(records->getDailyCounters().taskList, "");
    EXPECT_EQ(store()->getIntegerForKey("Winning_Score_MilestoneOne"), 7)
        << "without a new list nothing is written";

    records->refreshDailyChallengesRecord(true);
    // Zero counters must be written too. A key that was skipped would keep yesterday's value and
    // be loaded as today's progress.
    for (const char* key : kDayKeys) EXPECT_TRUE(store()->hasKey(key)) << key;
    // The defaults -1 and "x" differ from the expected values, so a missing key cannot pass for a
    // stored zero or a stored empty text.
    EXPECT_EQ(store()->getIntegerForKey("Winning_Score_MilestoneOne", -1), 0);
    EXPECT_EQ(store()->getStringForKey("played_tables", "x"), "");
    EXPECT_EQ(store()->getIntegerForKey("total_Bet_Placed", -1), 0);
}

TEST_F(UserDefaultsClassTest, LoadsDayCountersOnlyWithAStoredTaskList) {
    store()->setIntegerForKey("collect_hourly_bonus", 2);
    store()->setIntegerForKey("Winning_Coins", 12000);
    store()->setStringForKey("played_tables", "3,");
    store()->setDoubleForKey("i_games_played", 12);
    store()->setDoubleForKey("i_insurance_wins", 2);
    UserDefaultsClass* records = UserDefaultsClass::getInstance();
    // The store holds 2 bonuses and 12,000 coins, but no task list says that they belong to a
    // current day, so the counters start at zero.
    EXPECT_EQ(records->getDailyCounters().hourlyBonuses, 0);
    EXPECT_EQ(records->getDailyCounters().coinsWon, 0);
    EXPECT_EQ(records->getDailyCounters().playedTables, "");
    EXPECT_EQ(records->getGamesPlayed(), 12) << "statistics load whatever the day holds";
    EXPECT_EQ(records->getInsuranceWins(), 2);

    // The records are dropped while the store keeps its values. The same 2, 12,000 and "3," are
    // therefore loaded this time, now that a list stands beside them.
    restart();
    records = recordsWithTasks("#1,#5,#7,#10,#11,#14,");
    EXPECT_EQ(records->getDailyCounters().hourlyBonuses, 2);
    EXPECT_EQ(records->getDailyCounters().coinsWon, 12000);
    EXPECT_EQ(records->getDailyCounters().playedTables, "3,");
}

TEST_F(UserDefaultsClassTest, BalanceIsDecimalTextAndRaisesTheHighWaterMark) {
    UserDefaultsClass* records = UserDefaultsClass::getInstance();
    // A missing balance has a marker of its own so that a new player can be told from one with no
    // coins left. The high-water mark needs no such marker and reads as 0.
    EXPECT_EQ(records->getTotalCoinsOnGame(), UserDefaultsClass::kNoStoredBalance);
    EXPECT_EQ(records->getMaximumCoinsReached(), 0u);

    records->setTotalCoinsOnGame(5000);
    EXPECT_EQ(store()->getStringForKey("total_chips"), "5000");
    EXPECT_EQ(store()->getStringForKey("maximum_coins_reached"), "5000");
    // The mark goes from 5,000 to 12,000 with the first call and stays there when the second
    // lowers the balance to 300.
    records->setTotalCoinsOnGame(12000);
    records->setTotalCoinsOnGame(300);
    EXPECT_EQ(store()->getStringForKey("total_chips"), "300");
    EXPECT_EQ(store()->getStringForKey("maximum_coins_reached"), "12000") << "a lower balance keeps the mark";
    EXPECT_EQ(records->getTotalCoinsOnGame(), 300u);

    records->setTotalCoinsOnGame(0);
    EXPECT_EQ(store()->getStringForKey("total_chips"), "0");
    EXPECT_EQ(records->getTotalCoinsOnGame(), 0u) << "zero coins is a stored balance, not a new player";
}

// In the frame loop a balance commits at the frame's end; its log line comes once it has.
TEST_F(UserDefaultsClassTest, BalanceLineComesOnceTheBalanceIsCommitted) {
    UserDefaultsClass* records = UserDefaultsClass::getInstance();
    std::vector<std::pair<std::string, long>> lines;  // with the commits done when it came
    // The sink runs at the moment of logging, so the commit count it stores shows whether the line
    // came before or after the write to disk.
    engine::logging::setSink([&](const std::string& line) {
        if (line.find("setTotalCoinsOnGame") != std::string::npos)
            lines.emplace_back(line, store()->getCounts().commits);
    });
    // From here until frameEnds() writes are gathered instead of being committed one by one, so
    // both balances below share a commit.
    engine::UserDefault::frameBegins();
    const long commitsBefore = store()->getCounts().commits;
    records->setTotalCoinsOnGame(5000);
    records->setTotalCoinsOnGame(4900);
    EXPECT_TRUE(lines.empty()) << "nothing is on disk yet";
    engine::UserDefault::frameEnds();
    // The sink holds references to this test's locals and has to be removed before they go out of
    // scope. Removing it ahead of the ASSERT matters because a failed ASSERT returns at once.
    engine::logging::setSink(nullptr);
    // Both balances get their line, though only the later one, 4900, is left in the store.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].first, " setTotalCoinsOnGame 5000 ");
    EXPECT_EQ(lines[1].first, " setTotalCoinsOnGame 4900 ");
    // Exactly one commit lies between setting the first balance and its line: the one at the
    // frame's end.
    EXPECT_EQ(lines[0].second, commitsBefore + 1);
    EXPECT_EQ(store()->getStringForKey("total_chips"), "4900");
}

TEST_F(UserDefaultsClassTest, BalanceAboveTheSignedRangeReadsBackUnchanged) {
    UserDefaultsClass* records = UserDefaultsClass::getInstance();
    // The value fits in 64 unsigned bits, which reach about 1.8 * 10^19, but not in 64 signed
    // bits, which end near 9.2 * 10^18. Any step through a signed type would change it.
    const uint64_t huge = 10000000000000000000ull;  // above 2^63
    records->setTotalCoinsOnGame(huge);
    EXPECT_EQ(store()->getStringForKey("total_chips"), "10000000000000000000");
    EXPECT_EQ(records->getTotalCoinsOnGame(), huge);
    EXPECT_EQ(records->getMaximumCoinsReached(), huge);
}

// The game writes plain digits; anything else is read by its leading digits and never wraps.
TEST_F(UserDefaultsClassTest, BalanceThatIsNotPlainDigitsReadsConservatively) {
    // Stored text, the balance expected from it, and whether reading it must leave a complaint in
    // the log.
    struct Case {
        const char* stored;
        uint64_t coins;
        bool logged;
    };
    // Signs and blanks are tolerated but logged, and a negative number counts as 0. 2^64 - 2 still
    // reads as itself, while 2^64 - 1 and the longer number stop one below the no-balance marker,
    // so a huge balance is not mistaken for a new player. Only "abc", with neither sign nor digit
    // at its start, gives the marker.
    const Case cases[] = {
        {"777777", 777777, false},
        {"0", 0, false},
        {"18446744073709551614", 18446744073709551614ull, false},
        {"-5", 0, true},
        {" 700", 700, true},
        {"12abc", 12, true},
        {"+40", 40, true},
        {"99999999999999999999999", UserDefaultsClass::kNoStoredBalance - 1, true},
        {"18446744073709551615", UserDefaultsClass::kNoStoredBalance - 1, true},
        {"abc", UserDefaultsClass::kNoStoredBalance, true},
        {"-", 0, true},
    };
    std::vector<std::string> logLines;
    engine::logging::setSink([&](const std::string& line) { logLines.push_back(line); });
    for (const Case& c : cases) {
        store()->setStringForKey("total_chips", c.stored);
        // Cleared for each case so that a complaint about the previous text is not counted for
        // this one.
        logLines.clear();
        // There is no restart() between the cases: the balance is read from the store at each
        // call, unlike the day counters.
        EXPECT_EQ(UserDefaultsClass::getInstance()->getTotalCoinsOnGame(), c.coins) << c.stored;
        bool logged = false;
        for (const auto& line : logLines)
            logged = logged || line.find("not plain digits") != std::string::npos ||
                     line.find("holds no number") != std::string::npos;
        EXPECT_EQ(logged, c.logged) << c.stored;
    }
    engine::logging::setSink(nullptr);
    // The high-water mark follows the same rule for negative text: -5 reads as 0.
    store()->setStringForKey("maximum_coins_reached", "-5");
    EXPECT_EQ(UserDefaultsClass::getInstance()->getMaximumCoinsReached(), 0u);
}

TEST_F(UserDefaultsClassTest, WritesOnlyTheCountersOfTheGivenTask) {
    // Several tasks share one counter: 6, 9 and 13 write the coins bet, while 5, 10 and 14 write
    // the coins won. Tasks 1 and 8 have no entry and write nothing themselves; their counters are
    // written under 7 and 12. Number 26 writes the task list.
    const std::map<int, const char*> keyOfTask = {
        {2, "played_tables"},
        {3, "Winning_Score_MilestoneOne"},
        {4, "invite_Friends_ViaFb"},
        {5, "Winning_Coins"},
        {6, "total_Bet_Placed"},
        {7, "collect_hourly_bonus"},
        {9, "total_Bet_Placed"},
        {10, "Winning_Coins"},
        {11, "buy_Pack_InApp"},
        {12, "Winning_BJ_score"},
        {13, "total_Bet_Placed"},
        {14, "Winning_Coins"},
        {15, "collect_coins_milestone"},
        {26, "daily_Chanllenge_Points"},
    };
    UserDefaultsClass* records = UserDefaultsClass::getInstance();
    // The range goes past both ends of the map, so unknown numbers, negative ones included, are
    // shown to write nothing.
    for (int task = -1; task <= 30; ++task) {
        SCOPED_TRACE(task);
        // With the keys deleted first, hasKey() tells whether this very call wrote one, even if
        // the value it wrote is zero.
        for (const char* key : kDayKeys) store()->deleteValueForKey(key);
        records->setUserDailyChallengesRecord(task, false);
        auto expected = keyOfTask.find(task);
        for (const char* key : kDayKeys) {
            bool shouldWrite = expected != keyOfTask.end() && std::string(expected->second) == key;
            EXPECT_EQ(store()->hasKey(key), shouldWrite) << key;
        }
    }
}

TEST_F(UserDefaultsClassTest, StatisticsCountAndStoreAsDoubles) {
    UserDefaultsClass* records = UserDefaultsClass::getInstance();
    // 5 counts a game played, 6 a win, 7 a blackjack, 8 a double and 9 an insurance win. The 4, 10
    // and 0 lie outside that range and must change nothing, which the exact counts below confirm.
    for (int which : {5, 5, 5, 6, 7, 8, 9, 9, 4, 10, 0}) records->updateUserStatsRecord(which);
    EXPECT_EQ(records->getGamesPlayed(), 3);
    EXPECT_EQ(records->getGamesWon(), 1);
    EXPECT_EQ(records->getBlackjackWins(), 1);
    EXPECT_EQ(records->getDoubleWins(), 1);
    EXPECT_EQ(records->getInsuranceWins(), 2);
    EXPECT_DOUBLE_EQ(store()->getDoubleForKey("i_games_played"), 3.0);
    EXPECT_DOUBLE_EQ(store()->getDoubleForKey("i_insurance_wins"), 2.0);

    restart();
    EXPECT_EQ(UserDefaultsClass::getInstance()->getGamesPlayed(), 3);

    // A count stored at (or beyond) the int limit stays there instead of wrapping negative.
    restart();
    // 5e9 is far above INT_MAX, 2,147,483,647. Loading holds it at that limit, the added win
    // leaves it there, and the limit is written back in place of 5e9.
    store()->setDoubleForKey("i_games_win", 5e9);
    records = UserDefaultsClass::getInstance();
    records->updateUserStatsRecord(6);
    EXPECT_EQ(records->getGamesWon(), INT_MAX);
    EXPECT_DOUBLE_EQ(store()->getDoubleForKey("i_games_win"), static_cast<double>(INT_MAX));
}

TEST_F(UserDefaultsClassTest, ResetClearsStatisticsOnceAndLeavesAnalyticsCounters) {
    const char* statKeys[] = {"i_games_played", "i_games_win", "i_bj_wins", "i_double_wins",
                              "i_insurance_wins"};
    // This key resembles "i_games_played" but belongs to the analytics counters. The reset must
    // leave its 40 alone.
    store()->setIntegerForKey("total_games_played", 40);
    UserDefaultsClass* records = UserDefaultsClass::getInstance();
    records->updateUserStatsRecord(5);
    records->updateUserStatsRecord(8);
    records->resetUserAllStats();
    // The default of -1 shows that zeros were really written, not merely that the keys are gone.
    for (const char* key : statKeys) EXPECT_DOUBLE_EQ(store()->getDoubleForKey(key, -1), 0.0) << key;
    EXPECT_EQ(records->getGamesPlayed(), 0);
    EXPECT_EQ(store()->getIntegerForKey("total_games_played"), 40);

    // A second reset finds everything at zero and writes nothing.
    for (const char* key : statKeys) store()->deleteValueForKey(key);
    records->resetUserAllStats();
    // The keys were deleted above, so a reset that wrote its zeros again would bring them back.
    for (const char* key : statKeys) EXPECT_FALSE(store()->hasKey(key)) << key;
}

// Progress comes in under one number for each counter, and the day's list decides whether the
// counter moves and which task the banner names. Here a 7 moves the hourly bonuses because task 1
// is listed, and the banner is {1, 1}, not {7, 1}.
TEST_F(UserDefaultsClassTest, ProgressOfATaskNotInTodaysListChangesNothing) {
    UserDefaultsClass* records = recordsWithTasks("#1,#2,#8,#9,#11,#12,");
    recordBanners();
    records->updateUserDailyChallgesRecord(3, 0);     // a win
    records->updateUserDailyChallgesRecord(7, 0);     // hourly bonus: 1 is in the list, so it counts
    records->updateUserDailyChallgesRecord(4, 0);     // invitations
    records->updateUserDailyChallgesRecord(14, 800);  // coins won: no 5, 10 or 14 today
    EXPECT_EQ(records->getDailyCounters().wins, 0);
    EXPECT_EQ(records->getDailyCounters().invites, 0);
    EXPECT_EQ(records->getDailyCounters().coinsWon, 0);
    EXPECT_FALSE(store()->hasKey("Winning_Score_MilestoneOne"));
    EXPECT_FALSE(store()->hasKey("Winning_Coins"));
    EXPECT_EQ(records->getDailyCounters().hourlyBonuses, 1);
    EXPECT_EQ(banners, (std::vector<std::pair<int, int>>{{1, 1}}));
}

TEST_F(UserDefaultsClassTest, HourlyBonusesWithTaskOneOnly) {
    UserDefaultsClass* records = recordsWithTasks("#1,#3,#8,#9,#11,#12,");
    recordBanners();
    // Of the eight bonuses, the first three show a banner for task 1, the fourth to sixth only
    // raise the counter, and the last two change nothing because the counter stops at 6.
    for (int i = 0; i < 8; ++i) records->updateUserDailyChallgesRecord(7, 0);
    EXPECT_EQ(banners, (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {1, 3}}));
    EXPECT_EQ(records->getDailyCounters().hourlyBonuses, 6) << "counts on to the larger task's target";
    EXPECT_EQ(store()->getIntegerForKey("collect_hourly_bonus"), 6);

    restart();
    records = recordsWithTasks("#2,#3,#8,#9,#11,#12,");
    // The 6 was loaded from the store after the restart. With neither task in the list it is left
    // as it is.
    records->updateUserDailyChallgesRecord(7, 0);
    EXPECT_EQ(records->getDailyCounters().hourlyBonuses, 6) << "neither 1 nor 7 today: nothing moves";
}

TEST_F(UserDefaultsClassTest, BetsStopCountingOnceTheActiveTaskIsPassed) {
    UserDefaultsClass* records = recordsWithTasks("#6,#3,#8,#10,#11,#12,");
    recordBanners();
    // Bets are reported as 13 although the list holds 6, since 6, 9 and 13 share the counter.
    // 20,000 brings no banner, 30,000 brings one for task 6, and the following 5,000 is dropped,
    // so the total stays at 30,000.
    records->updateUserDailyChallgesRecord(13, 20000);
    EXPECT_TRUE(banners.empty());
    records->updateUserDailyChallgesRecord(13, 10000);
    EXPECT_EQ(records->getDailyCounters().coinsBet, 30000);
    EXPECT_EQ(banners, (std::vector<std::pair<int, int>>{{6, 30000}}));
    records->updateUserDailyChallgesRecord(13, 5000);
    EXPECT_EQ(records->getDailyCounters().coinsBet, 30000);
    EXPECT_EQ(store()->getIntegerForKey("total_Bet_Placed"), 30000);
    EXPECT_EQ(banners.size(), 1u);
    // The completion check works on the counters in memory, so it must agree with the banner just
    // shown.
    EXPECT_TRUE(isDaliyChallengeTaskComplete(6, records->getDailyCounters()));
}

TEST_F(UserDefaultsClassTest, TaskThirteenCountsToAMillionAndAHugeStakeCannotWrap) {
    UserDefaultsClass* records = recordsWithTasks("#1,#2,#7,#8,#11,#13,");
    recordBanners();
    // One coin short of the goal: 999,999 is neither complete nor worth a banner, and the next
    // coin makes it 1,000,000.
    records->updateUserDailyChallgesRecord(13, 999999);
    EXPECT_FALSE(isDaliyChallengeTaskComplete(13, records->getDailyCounters()));
    EXPECT_TRUE(banners.empty());
    records->updateUserDailyChallgesRecord(13, 1);
    EXPECT_TRUE(isDaliyChallengeTaskComplete(13, records->getDailyCounters()));
    EXPECT_EQ(banners, (std::vector<std::pair<int, int>>{{13, 1000000}}));

    restart();
    // The first half left 1,000,000 in the store. Without this zero the task would be loaded as
    // complete and the stakes below would not count.
    store()->setIntegerForKey("total_Bet_Placed", 0);
    records = recordsWithTasks("#1,#2,#7,#8,#11,#13,");
    records->updateUserDailyChallgesRecord(13, 999999);
    // The total is still below the goal, so the stake counts, but 999,999 + INT_MAX does not fit
    // an int. The sum is held at INT_MAX; a wrapped one would be negative and undo the progress.
    records->updateUserDailyChallgesRecord(13, INT_MAX);
    EXPECT_EQ(records->getDailyCounters().coinsBet, INT_MAX);
}

TEST_F(UserDefaultsClassTest, CoinAmountsOfZeroOrLessCountNothing) {
    UserDefaultsClass* records = recordsWithTasks("#1,#2,#7,#14,#11,#13,");
    records->updateUserDailyChallgesRecord(13, 500);
    records->updateUserDailyChallgesRecord(14, 300);
    // -1294967296 is 3,000,000,000 - 2^32, the value a stake of three billion takes when cut to 32
    // bits. It must be ignored like zero and not subtracted from the total.
    for (int amount : {0, -1294967296, INT_MIN}) {
        records->updateUserDailyChallgesRecord(13, amount);
        records->updateUserDailyChallgesRecord(14, amount);
    }
    EXPECT_EQ(records->getDailyCounters().coinsBet, 500);
    EXPECT_EQ(records->getDailyCounters().coinsWon, 300);
    EXPECT_EQ(store()->getIntegerForKey("total_Bet_Placed"), 500);
}

TEST_F(UserDefaultsClassTest, CoinsWonStandInsAndTheirOrder) {
    // With both 5 and 10 listed, 5 is the stand-in for a win: the counter stops past 9,999.
    UserDefaultsClass* records = recordsWithTasks("#5,#3,#10,#8,#11,#12,");
    recordBanners();
    // 9,000 is below the goal of task 5. Adding 2,000 makes 11,000, which passes 9,999 and shows
    // its banner. The 40,000 is then dropped, even though task 10 is listed and would need it.
    records->updateUserDailyChallgesRecord(14, 9000);
    records->updateUserDailyChallgesRecord(14, 2000);
    records->updateUserDailyChallgesRecord(14, 40000);
    EXPECT_EQ(records->getDailyCounters().coinsWon, 11000);
    EXPECT_EQ(banners, (std::vector<std::pair<int, int>>{{5, 11000}}));

    restart();
    // Clears the 11,000 left in the store so that the second half starts from nothing.
    store()->setIntegerForKey("Winning_Coins", 0);
    records = recordsWithTasks("#1,#3,#10,#8,#11,#12,");
    // Without task 5 the counter follows task 10: 30,000, then 60,000, and the third win is
    // dropped.
    records->updateUserDailyChallgesRecord(14, 30000);
    records->updateUserDailyChallgesRecord(14, 30000);
    records->updateUserDailyChallgesRecord(14, 30000);
    EXPECT_EQ(records->getDailyCounters().coinsWon, 60000);
    // Only the last banner is compared, because the vector still holds those of the first half.
    EXPECT_EQ(banners.back(), std::make_pair(10, 60000));
}

TEST_F(UserDefaultsClassTest, SameTableKindCountsOnce) {
    UserDefaultsClass* records = recordsWithTasks("#2,#3,#8,#9,#11,#12,");
    recordBanners();
    // For task 2 the amount is the kind of table, not a quantity. Progress is the number of
    // different kinds: 1 gives "1,", the repeat adds nothing, 3 gives "1,3,", and the last two are
    // already there.
    for (int table : {1, 1, 3, 1, 3}) records->updateUserDailyChallgesRecord(2, table);
    EXPECT_EQ(records->getDailyCounters().playedTables, "1,3,");
    EXPECT_EQ(store()->getStringForKey("played_tables"), "1,3,");
    EXPECT_EQ(banners, (std::vector<std::pair<int, int>>{{2, 1}, {2, 2}}));
}

TEST_F(UserDefaultsClassTest, BlackjacksFeedTaskEightThenTwelve) {
    UserDefaultsClass* records = recordsWithTasks("#1,#3,#8,#9,#11,#14,");
    recordBanners();
    // Blackjacks are reported as 12, but the list holds 8, so the banners name task 8. They end at
    // the tenth while the counter runs on to 12, the two extra blackjacks being counted silently.
    for (int i = 0; i < 12; ++i) records->updateUserDailyChallgesRecord(12, 0);
    ASSERT_EQ(banners.size(), 10u) << "banners for task 8 only while its count is at most 10";
    EXPECT_EQ(banners.back(), std::make_pair(8, 10));
    EXPECT_EQ(records->getDailyCounters().blackjacks, 12);
    EXPECT_EQ(store()->getIntegerForKey("Winning_BJ_score"), 12);
}

TEST_F(UserDefaultsClassTest, PackBoughtAndMilestoneCollected) {
    UserDefaultsClass* records = recordsWithTasks("#1,#3,#8,#9,#11,#14,");
    records->updateUserDailyChallgesRecord(11, 0);
    // The second pack leaves the stored count at 1; the counter does not go beyond one pack a day.
    records->updateUserDailyChallgesRecord(11, 0);
    EXPECT_EQ(store()->getIntegerForKey("buy_Pack_InApp"), 1);
    // Number 15 is not in the list, yet its amount is stored: the milestone does not depend on the
    // tasks drawn.
    records->updateUserDailyChallgesRecord(15, 2500);
    EXPECT_EQ(store()->getIntegerForKey("collect_coins_milestone"), 2500);
}

// A buyer's task asks for a pack of $2.99 or more. A smaller pack counts neither in memory nor in the
// store (the milestone and the challenge list read the memory), and shows no banner.
TEST_F(UserDefaultsClassTest, BuyersSmallPackDoesNotCountForThePackTask) {
    // The first four cases put the limit for a buyer between 1.99 and 2.99. In the last one the
    // player is not a buyer yet, so even a pack at 0.99 counts.
    const struct {
        bool buyer;
        float price;
        int counted;
    } cases[] = {{true, 0.99f, 0}, {true, 1.99f, 0}, {true, 2.99f, 1}, {true, 9.99f, 1}, {false, 0.99f, 1}};
    for (const auto& c : cases) {
        // Each case needs freshly loaded records. The store outlives the restart, so the pack
        // count of the case before is set back to zero below.
        restart();
        store()->setBoolForKey("is_buyer", c.buyer);
        store()->setFloatForKey("product_price", c.price);
        store()->setIntegerForKey("buy_Pack_InApp", 0);
        // One task of six done: a counted pack makes two of six, a third, and reaches milestone 1.
        store()->setIntegerForKey("Winning_Score_MilestoneOne", 10);
        UserDefaultsClass* records = recordsWithTasks("#1,#3,#8,#9,#11,#14,");
        // The fixture's vector lasts through the whole loop, and a banner from the previous case
        // would spoil the size check.
        banners.clear();
        recordBanners();
        records->updateUserDailyChallgesRecord(11, 0);
        SCOPED_TRACE(testing::Message() << "buyer " << c.buyer << " price " << c.price);
        EXPECT_EQ(records->getDailyCounters().packsBought, c.counted);
        EXPECT_EQ(store()->getIntegerForKey("buy_Pack_InApp"), c.counted);
        EXPECT_EQ(banners.size(), static_cast<size_t>(c.counted));
        // Task 3 is complete with its ten wins. A counted pack adds task 11, which makes two of
        // six and level 1; an uncounted one leaves one of six and level 0.
        EXPECT_EQ(DataModel::sharedDataModel()->getMileStoneLevel(), c.counted ? 1 : 0);
    }
}
