/*
 * Answers questions about the daily tasks from a fixed table and the counters the caller passes
 * in; it stores nothing itself. A task number leads to its table row for text and limits, and to a
 * counter through counterOf. Progress, bar value, percentage and completion are all derived from
 * those two, with coin tasks split off by isCoinTask. A new task needs a row, a counter case and a
 * wider range check, plus an isCoinTask case if it counts coins.
 */
#include "player/DaliyChallengeTasks.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

#include "common/StoredKeys.h"

namespace {

// Rows must stay in number order without gaps, because the lookup uses number - 1 as the index.
// Coin tasks have target 1 and their coin sum in barFull; in the other rows both values are equal.
const DaliyChallengeTask kTasks[] = {
    {1, "Collect hourly bonus 3 times", ChallengeKeys::kHourlyBonuses.name, 3, 3, 'A'},
    {2, "Play on three different tables", ChallengeKeys::kPlayedTables.name, 3, 3, 'A'},
    {3, "Score 10 wins", ChallengeKeys::kWins.name, 10, 10, 'A'},
    {4, "Invite friends via facebook", ChallengeKeys::kInvites.name, 1, 1, 'A'},
    {5, "Win $10,000 coins", ChallengeKeys::kCoinsWon.name, 1, 10000, 'A'},
    {6, "Place $25,000 in total bet", ChallengeKeys::kCoinsBet.name, 1, 25000, 'A'},
    {7, "Collect hourly bonus 6 times", ChallengeKeys::kHourlyBonuses.name, 6, 6, 'B'},
    {8, "Score Blackjack 10 times", ChallengeKeys::kBlackjacks.name, 10, 10, 'B'},
    {9, "Place $100,000 in total bet", ChallengeKeys::kCoinsBet.name, 1, 100000, 'B'},
    {10, "Win $50,000 coins", ChallengeKeys::kCoinsWon.name, 1, 50000, 'B'},
    {11, "Buy a pack of $0.99 or above!", ChallengeKeys::kPacksBought.name, 1, 1, '*'},
    {12, "Score Blackjack 25 times", ChallengeKeys::kBlackjacks.name, 25, 25, 'C'},
    {13, "Place $1 Million in total bet", ChallengeKeys::kCoinsBet.name, 1, 1000000, 'C'},
    {14, "Win $500,000 Coins", ChallengeKeys::kCoinsWon.name, 1, 500000, 'C'},
};

// The coin tasks: their progress is whether the coin counter reached the bar-full value.
bool isCoinTask(int number) {
    // A coin task missing here would compare its raw coin counter with target 1 and be complete at
    // the first coin.
    switch (number) {
        case 5:
        case 6:
        case 9:
        case 10:
        case 13:
        case 14:
            return true;
        default:
            return false;
    }
}

int counterOf(int number, const DailyChallengeCounters& c) {
    // Tasks on one counter advance together: 50000 coins won complete task 5 and task 10, and
    // count towards 14.
    switch (number) {
        case 1:
        case 7:
            return c.hourlyBonuses;
        case 2:
            return countPlayedTables(c.playedTables);
        case 3:
            return c.wins;
        case 4:
            return c.invites;
        case 5:
        case 10:
        case 14:
            return c.coinsWon;
        case 6:
        case 9:
        case 13:
            return c.coinsBet;
        case 8:
        case 12:
            return c.blackjacks;
        case 11:
            return c.packsBought;
        default:
            return 0;
    }
}

}  // namespace

const DaliyChallengeTask* findDaliyChallengeTask(int number) {
    if (number < 1 || number > 14) return nullptr;
    return &kTasks[number - 1];
}

std::string getDaliyChallengeTaskText(int number, bool buyer) {
    if (number == 11 && buyer) return "Buy a pack of $2.99 or above!";
    const DaliyChallengeTask* task = findDaliyChallengeTask(number);
    return task ? task->text : "Invite 5 friends";
}

bool isTaskInDailyList(const std::string& taskList, int number) {
    // Both delimiters matter: "#1," is not found in "#11,#12,", where a bare "1" would be.
    return taskList.find("#" + std::to_string(number) + ",") != std::string::npos;
}

int countPlayedTables(const std::string& playedTables) {
    std::set<std::string> kinds;
    size_t start = 0;
    // The set drops repeats, so "1,3,1," counts 2. Empty pieces are skipped, and a last piece
    // without a comma still counts.
    while (start < playedTables.size()) {
        size_t comma = playedTables.find(',', start);
        if (comma == std::string::npos) comma = playedTables.size();
        if (comma > start) kinds.insert(playedTables.substr(start, comma - start));
        start = comma + 1;
    }
    return static_cast<int>(kinds.size());
}

int getDaliyChallengeTaskProgress(int number, const DailyChallengeCounters& counters) {
    const DaliyChallengeTask* task = findDaliyChallengeTask(number);
    if (!task) return 0;
    int counter = counterOf(number, counters);
    // Task 5 gives 0 at 9999 coins and 1 at 10000.
    if (isCoinTask(number)) return counter >= task->barFull ? 1 : 0;
    return counter;
}

int getDaliyChallengeTaskTarget(int number) {
    const DaliyChallengeTask* task = findDaliyChallengeTask(number);
    return task ? task->target : 0;
}

int getDaliyChallengeTaskBarValue(int number, const DailyChallengeCounters& counters) {
    // The raw counter lets the bar move while the shown progress is still 0.
    if (isCoinTask(number)) return counterOf(number, counters);
    return getDaliyChallengeTaskProgress(number, counters);
}

int getDaliyChallengeTaskBarPercent(int number, const DailyChallengeCounters& counters) {
    const DaliyChallengeTask* task = findDaliyChallengeTask(number);
    if (!task) return 0;
    // 64 bits because a coin counter above 21474836 times 100 would overflow int; a negative
    // counter reads as an empty bar. Task 9 with 25000 coins bet gives 25. No row has barFull 0,
    // so the division holds.
    int64_t value = std::max(0, getDaliyChallengeTaskBarValue(number, counters));
    return static_cast<int>(std::min<int64_t>(100, value * 100 / task->barFull));
}

bool isDaliyChallengeTaskComplete(int number, const DailyChallengeCounters& counters) {
    const DaliyChallengeTask* task = findDaliyChallengeTask(number);
    // The null check keeps unknown numbers incomplete; their progress of 0 would otherwise meet a
    // target of 0.
    return task && getDaliyChallengeTaskProgress(number, counters) >= task->target;
}
