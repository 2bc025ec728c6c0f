#include "table/SeatAnalytics.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "engine/storage/UserDefault.h"
#include "player/UserDefaultsClass.h"

namespace {

uint64_t readAmount(const char* key) {
    const std::string text = engine::UserDefault::getInstance()->getStringForKey(key, "");
    if (text.empty() || text[0] < '0' || text[0] > '9') return 0;
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    if (errno == ERANGE) return UINT64_MAX;
    return static_cast<uint64_t>(value);
}

void writeAmount(const char* key, uint64_t amount) {
    engine::UserDefault::getInstance()->setStringForKey(key, std::to_string(amount));
}

void addToAmount(const char* key, uint64_t amount) {
    const uint64_t old = readAmount(key);
    writeAmount(key, old > UINT64_MAX - amount ? UINT64_MAX : old + amount);
}

void countUp(const char* key) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    const int old = store->getIntegerForKey(key, 0);
    if (old < INT_MAX) store->setIntegerForKey(key, old + 1);
}

// Keeps the profile's stored keys while no player profile is installed.
class StoredSeatAnalytics : public SeatAnalytics {
public:
    void updateTotalGamesPlayed() override {
        countUp("total_games_played");
        UserDefaultsClass::getInstance()->updateUserStatsRecord(5);
    }
    void updateTotalGamesWin() override {
        countUp("total_games_win");
        UserDefaultsClass::getInstance()->updateUserStatsRecord(6);
    }
    void updateTotalGamesLose() override { countUp("total_games_loose"); }
    void updateBlackJackWin() override { countUp("maximum_win"); }
    void updateTotalBetAmount(uint64_t amount) override { addToAmount("total_bet_amount", amount); }
    void updateTotalWinAmount(uint64_t amount) override { addToAmount("total_win_amount", amount); }
    uint64_t getMaximumBetAmount() override { return readAmount("maximum_bet_amt"); }
    void setMaximumBetAmount(uint64_t amount) override { writeAmount("maximum_bet_amt", amount); }
    uint64_t getMaximumWinAmount() override { return readAmount("BJ_maximum_win"); }
    void setMaximumWinAmount(uint64_t amount) override { writeAmount("BJ_maximum_win", amount); }
    int getTapHereHintCount() override {
        return engine::UserDefault::getInstance()->getIntegerForKey("show_Tap_HereIndex", 0);
    }
    void setTapHereHintCount(int count) override {
        engine::UserDefault::getInstance()->setIntegerForKey("show_Tap_HereIndex", count);
    }
};

StoredSeatAnalytics storedAnalytics;
SeatAnalytics* installed = nullptr;

}  // namespace

SeatAnalytics* SeatAnalytics::getInstance() {
    return installed ? installed : &storedAnalytics;
}

void SeatAnalytics::setInstance(SeatAnalytics* analytics) {
    installed = analytics;
}
