/*
 * Checks how a day's counters turn into the progress, target, bar percentage and completion of the
 * numbered challenge tasks. One sample day is read by all fourteen tasks; the other tests cover
 * the exact coin threshold, the texts, numbers without a task, and the task and table lists kept
 * as strings.
 */
#include "player/DaliyChallengeTasks.h"

#include <gtest/gtest.h>

namespace {

struct ProgressCase {
    int task;
    int progress;
    int target;
    // Usually progress * 100 / target, rounded down and held at 100: 2 of 3 gives 66, 12 of 10
    // gives 100. Task 13 fills its bar from the coins themselves, so 999999 bet shows 99 while its
    // progress is still 0 of 1.
    int barPercent;
    bool complete;
};

// One day's counters, each task's reading of them below.
DailyChallengeCounters sampleDay() {
    DailyChallengeCounters day;
    day.hourlyBonuses = 4;
    day.playedTables = "1,3,";
    day.wins = 10;
    day.invites = 0;
    day.coinsWon = 50000;
    day.coinsBet = 999999;
    day.blackjacks = 12;
    day.packsBought = 1;
    return day;
}

}  // namespace

TEST(DaliyChallengeTasks, EachTaskReadsItsCounterAgainstItsTarget) {
    const ProgressCase cases[] = {
        {1, 4, 3, 100, true},  {2, 2, 3, 66, false},  {3, 10, 10, 100, true}, {4, 0, 1, 0, false},
        {5, 1, 1, 100, true},  {6, 1, 1, 100, true},  {7, 4, 6, 66, false},   {8, 12, 10, 100, true},
        {9, 1, 1, 100, true},  {10, 1, 1, 100, true}, {11, 1, 1, 100, true},  {12, 12, 25, 48, false},
        {13, 0, 1, 99, false}, {14, 0, 1, 10, false},
    };
    DailyChallengeCounters day = sampleDay();
    for (const ProgressCase& c : cases) {
        SCOPED_TRACE(c.task);
        EXPECT_EQ(getDaliyChallengeTaskProgress(c.task, day), c.progress);
        EXPECT_EQ(getDaliyChallengeTaskTarget(c.task), c.target);
        EXPECT_EQ(getDaliyChallengeTaskBarPercent(c.task, day), c.barPercent);
        EXPECT_EQ(isDaliyChallengeTaskComplete(c.task, day), c.complete);
    }
}

TEST(DaliyChallengeTasks, CoinTaskCompletesExactlyAtItsThreshold) {
    DailyChallengeCounters day;
    day.coinsBet = 999999;
    EXPECT_FALSE(isDaliyChallengeTaskComplete(13, day));
    day.coinsBet = 1000000;
    EXPECT_TRUE(isDaliyChallengeTaskComplete(13, day));
    // The bar value is the raw number of coins, not the 0 or 1 that progress reports.
    EXPECT_EQ(getDaliyChallengeTaskBarValue(13, day), 1000000);
}

TEST(DaliyChallengeTasks, TextsAndUnknownNumbers) {
    EXPECT_EQ(getDaliyChallengeTaskText(11, false), "Buy a pack of $0.99 or above!");
    EXPECT_EQ(getDaliyChallengeTaskText(11, true), "Buy a pack of $2.99 or above!");
    EXPECT_EQ(getDaliyChallengeTaskText(13, true), "Place $1 Million in total bet");
    // Numbers outside 1 to 14 have no entry: they get a fallback text and never count as complete.
    for (int unknown : {0, 15, 26, -1}) {
        EXPECT_EQ(getDaliyChallengeTaskText(unknown, false), "Invite 5 friends");
        EXPECT_EQ(findDaliyChallengeTask(unknown), nullptr);
        EXPECT_FALSE(isDaliyChallengeTaskComplete(unknown, sampleDay()));
    }
}

TEST(DaliyChallengeTasks, ListEntriesMatchWholeNumbers) {
    const std::string list = "#2,#5,#8,#9,#11,#13,";
    EXPECT_TRUE(isTaskInDailyList(list, 11));
    EXPECT_TRUE(isTaskInDailyList(list, 2));
    // The digit 1 occurs in "#11," and "#13,", so a match has to cover the whole entry from '#' to
    // comma.
    EXPECT_FALSE(isTaskInDailyList(list, 1));
    EXPECT_FALSE(isTaskInDailyList(list, 3));
    EXPECT_FALSE(isTaskInDailyList("#11,", 1));
    EXPECT_EQ(countPlayedTables(""), 0);
    // Each table number ends with a comma, the last one too, so "2," is one table.
    EXPECT_EQ(countPlayedTables("2,"), 1);
    EXPECT_EQ(countPlayedTables("1,3,2,"), 3);
}
