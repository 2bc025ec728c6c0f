#pragma once
#include <cstdint>

// The player-profile counters that the seats feed while they settle (games won and lost, win and
// bet amounts, blackjacks, games played on a split, the largest stake and payout records and the
// tap-here hint counter). The seats and the table reach them only through this interface, which
// forwards to the player profile (AppAnalyticsHandler); a test may install a recorder of its own.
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

    // The installed recorder, or the player profile.
    static SeatAnalytics* getInstance();
    // nullptr goes back to the player profile. The caller keeps ownership.
    static void setInstance(SeatAnalytics* analytics);
};
