/*
 * Gives the table one access point for player statistics. Calls go to the player profile unless
 * another SeatAnalytics has been installed, which then receives them instead.
 */
#include "table/SeatAnalytics.h"

#include "services/AppAnalyticsHandler.h"

namespace {

// The player profile: it keeps the counters in memory and mirrors them in the stored settings.
class ProfileSeatAnalytics : public SeatAnalytics {
public:
    void updateTotalGamesPlayed() override { profile()->updateTotalGamesPlayed(); }
    void updateTotalGamesWin() override { profile()->updateTotalGamesWin(); }
    void updateTotalGamesLose() override { profile()->updateTotalGamesLose(); }
    void updateBlackJackWin() override { profile()->updateBlackJackWin(); }
    void updateTotalBetAmount(uint64_t amount) override { profile()->updateTotalBetAmount(amount); }
    void updateTotalWinAmount(uint64_t amount) override { profile()->updateTotalWinAmount(amount); }
    uint64_t getMaximumBetAmount() override { return profile()->getmaximum_bet_amt(); }
    void setMaximumBetAmount(uint64_t amount) override { profile()->raiseMaximumBet(amount); }
    uint64_t getMaximumWinAmount() override { return profile()->getBJ_maximum_win(); }
    void setMaximumWinAmount(uint64_t amount) override { profile()->raiseMaximumWin(amount); }
    int getTapHereHintCount() override { return profile()->getshow_Tap_HereIndex(); }
    void setTapHereHintCount(int count) override { profile()->setshow_Tap_HereIndex(count); }

private:
    // Looked up on each call rather than stored, so building the static object below does not
    // touch the profile.
    static AppAnalyticsHandler* profile() { return AppAnalyticsHandler::getInstance(); }
};

ProfileSeatAnalytics profileAnalytics;
SeatAnalytics* installed = nullptr;

}  // namespace

SeatAnalytics* SeatAnalytics::getInstance() {
    // Callers that keep this pointer will not notice a later setInstance.
    return installed ? installed : &profileAnalytics;
}

// Passing nullptr brings the profile back. Only the pointer is kept and nothing is deleted here,
// so the object must outlive its time as the installed one.
void SeatAnalytics::setInstance(SeatAnalytics* analytics) {
    installed = analytics;
}
