#pragma once
#include <string>

// The day's challenge counters as the stored records keep them (see UserDefaultsClass).
struct DailyChallengeCounters {
    std::string taskList;      // "#%d," per task, in the order chosen
    std::string playedTables;  // "%d," per table kind played today
    int wins = 0;
    int invites = 0;
    int hourlyBonuses = 0;
    int packsBought = 0;
    int blackjacks = 0;
    int coinsWon = 0;
    int coinsBet = 0;
    int milestoneCollected = 0;
};

// One row of the challenge task table. Tasks that share a counter read the same number; a coin
// task's progress is 0 or 1 (threshold reached), while its bar fills against the coin counter.
struct DaliyChallengeTask {
    int number;
    const char* text;
    const char* counterKey;
    int target;   // the number after the slash; the task is complete when progress reaches it
    int barFull;  // value of the bar counter at which the progress bar is full
    char group;   // 'A', 'B', 'C' or '*' for the task every day holds (11)
};

// Tasks 1..14; null for any other number.
const DaliyChallengeTask* findDaliyChallengeTask(int number);

// The text shown for a task; a buyer sees the pack task with the $2.99 price. Unknown numbers read
// "Invite 5 friends".
std::string getDaliyChallengeTaskText(int number, bool buyer);

// True when today's list holds the task ("#N," entry).
bool isTaskInDailyList(const std::string& taskList, int number);

// Number of distinct table kinds in a played-tables text such as "1,3,".
int countPlayedTables(const std::string& playedTables);

// Progress as shown after a task's text, uncapped; 0 for unknown numbers.
int getDaliyChallengeTaskProgress(int number, const DailyChallengeCounters& counters);
// The target after the slash; 0 for unknown numbers.
int getDaliyChallengeTaskTarget(int number);
// The value that fills the task's bar (the coin counter for coin tasks, else the progress).
int getDaliyChallengeTaskBarValue(int number, const DailyChallengeCounters& counters);
// Bar fill in whole percent, 0..100.
int getDaliyChallengeTaskBarPercent(int number, const DailyChallengeCounters& counters);
bool isDaliyChallengeTaskComplete(int number, const DailyChallengeCounters& counters);
