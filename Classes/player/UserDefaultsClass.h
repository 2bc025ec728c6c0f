#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/StoredKeys.h"
#include "player/DaliyChallengeTasks.h"

namespace engine {
class UserDefault;
}

// The player's core records on the engine's stored settings: the coin balance, the day's challenge
// counters with today's task list, and the five lifetime statistics. Every change is written at
// once; other classes keep their own keys.
class UserDefaultsClass {
public:
    // getStringForKey of "total_chips" was empty: no balance was ever stored.
    static constexpr uint64_t kNoStoredBalance = UINT64_MAX;

    static UserDefaultsClass* getInstance();
    static void destroyInstance();

    // Loads today's counters (only when a task list is stored) and the statistics.
    void initializeUserDefaults();
    // Clears the day's counters in memory; with chooseNew also picks six tasks (A, A, B, B, 11, C)
    // and writes every counter and the list.
    void refreshDailyChallengesRecord(bool chooseNew);
    // Picks one candidate uniformly, appends it to today's list as "#%d," and returns its index.
    // Returns -1 (and appends nothing) for an empty candidate list.
    int chooseRandomTaskForDailyChanllenges(const std::vector<int>& candidates);
    // A challenge progress event (task 2, 3, 4, 7, 11, 12, 13, 14, or 15 = milestone collected).
    void updateUserDailyChallgesRecord(int task, int amount);
    // Writes the counters of one task (or, with all, every counter and the task list).
    void setUserDailyChallengesRecord(int task, bool all);

    // which 5..9: games played, games won, blackjack wins, double wins, insurance wins.
    void updateUserStatsRecord(int which);
    void resetUserAllStats();

    // Stores the balance as decimal text and raises the high-water mark when it is passed.
    void setTotalCoinsOnGame(uint64_t total);
    // The stored balance, or kNoStoredBalance when none was ever stored. Text that is not plain digits
    // is read by its leading digits (zero when negative, no balance when no digit leads), with a log
    // line; it never wraps into a huge number.
    uint64_t getTotalCoinsOnGame();
    // The highest balance ever stored, 0 when none.
    uint64_t getMaximumCoinsReached();

    const DailyChallengeCounters& getDailyCounters() const { return daily_; }
    int getGamesPlayed() const { return gamesPlayed_; }
    int getGamesWon() const { return gamesWon_; }
    int getBlackjackWins() const { return blackjackWins_; }
    int getDoubleWins() const { return doubleWins_; }
    int getInsuranceWins() const { return insuranceWins_; }

    // Where the task-progress banner is shown (the bridge node's banner); receives the task and
    // its progress. Without one, progress is only counted and stored.
    using TaskBannerPresenter = std::function<void(int task, int progress)>;
    static void setTaskBannerPresenter(TaskBannerPresenter presenter);

private:
    UserDefaultsClass();
    ~UserDefaultsClass() = default;
    UserDefaultsClass(const UserDefaultsClass&) = delete;
    UserDefaultsClass& operator=(const UserDefaultsClass&) = delete;

    bool isInList(int task) const { return isTaskInDailyList(daily_.taskList, task); }
    void showTaskBanner(int task, int progress);
    void addCoinsUpTo(int& counter, int amount);
    void writeStat(const DoubleKey& key, int value);

    engine::UserDefault* store_ = nullptr;
    DailyChallengeCounters daily_;
    int gamesPlayed_ = 0;
    int gamesWon_ = 0;
    int blackjackWins_ = 0;
    int doubleWins_ = 0;
    int insuranceWins_ = 0;
};
