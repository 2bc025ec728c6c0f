#pragma once
#include <cstdint>

// The player-profile counters that the seats feed while they settle (games won and lost, win and
// bet amounts, blackjacks, games played on a split, the largest stake and payout records and the
// tap-here hint counter). The seats reach them only through this interface; the player profile
// installs itself with setInstance. Until one is installed a built-in recorder keeps the same
// stored keys the profile mirrors ("total_games_win", "total_games_loose", "total_games_played",
// "maximum_win", "total_win_amount", "total_bet_amount", "maximum_bet_amt", "BJ_maximum_win",
// "show_Tap_HereIndex") and counts games played and won in the statistics.
class SeatAnalytics {
public:
    virtual ~SeatAnalytics() = default;

    virtual void updateTotalGamesPlayed() = 0;
    virtual void updateTotalGamesWin() = 0;
    virtual void updateTotalGamesLose() = 0;
    virtual void updateBlackJackWin() = 0;
    virtual void updateTotalBetAmount(uint64_t amount) = 0;
    virtual void updateTotalWinAmount(uint64_t amount) = 0;

    // Largest stake of one seat in one deal ("maximum_bet_amt") and largest payout ("BJ_maximum_win").
    virtual uint64_t getMaximumBetAmount() = 0;
    virtual void setMaximumBetAmount(uint64_t amount) = 0;
    virtual uint64_t getMaximumWinAmount() = 0;
    virtual void setMaximumWinAmount(uint64_t amount) = 0;

    // Times the bet circle's tap-here hint was shown ("show_Tap_HereIndex").
    virtual int getTapHereHintCount() = 0;
    virtual void setTapHereHintCount(int count) = 0;

    // The installed profile, or the built-in recorder.
    static SeatAnalytics* getInstance();
    // nullptr goes back to the built-in recorder. The caller keeps ownership.
    static void setInstance(SeatAnalytics* analytics);
};
