#pragma once
#include <cstdint>
#include <string>

#include "common/StoredKeys.h"

namespace engine {
class UserDefault;
}

// The wall-clock timers of the game: the hourly bonus, the rolling 24-hour challenge day and the
// countdown to local midnight of the store's offer. Start times live in stored settings and are
// compared with the engine clock whenever a screen asks; nothing ticks in the background.
class BonusTimer {
public:
    static constexpr int kHour = 3600;
    static constexpr int kDay = 86400;
    static constexpr int kHourlyBonusCoins = 500;

    static BonusTimer* getInstance();
    static void destroyInstance();

    void initiateVariables();

    // Stored epoch seconds ("%ld" text folded as decimal digits; absent reads as 0).
    int64_t getTime(const TextKey& key);
    int64_t getTime(const std::string& key);
    void setTime(const TextKey& key, int64_t time);
    void setTime(const std::string& key, int64_t time);

    // Each evaluates its clock and returns the seconds elapsed in its period.
    int64_t chkForHourlyBonus();
    int64_t chkForDailyBonus();
    // Rolls the challenge day over (whole days, new tasks) once 24 hours have passed.
    int64_t chkForDailyChanllenge();

    // Time left as HH:MM:SS.
    std::string updateTimeForHourlyBonus();
    std::string updateTimeForDaliyChanllenge();
    std::string updateTimeForDaliyBonus();
    // Time left until local midnight as HH:MM:SS.
    std::string getLeftTimeOfferExprieIAP();

    int64_t getHourStart() const { return hourStart_; }
    int64_t getDayStart() const { return dayStart_; }
    int64_t getChallengeStart() const { return challengeStart_; }

    virtual int getDailyBonus() const { return DailyBonus_; }
    virtual void setDailyBonus(int value) { DailyBonus_ = value; }
    virtual int getHourlyBonus() const { return HourlyBonus_; }
    virtual void setHourlyBonus(int value) { HourlyBonus_ = value; }
    virtual bool getHaveDailyBonus() const { return HaveDailyBonus_; }
    virtual void setHaveDailyBonus(bool value) { HaveDailyBonus_ = value; }
    virtual bool getHaveHourBonus() const { return HaveHourBonus_; }
    virtual void setHaveHourBonus(bool value) { HaveHourBonus_ = value; }
    virtual bool getHaveDaliyChanllengeEnd() const { return HaveDaliyChanllengeEnd_; }
    virtual void setHaveDaliyChanllengeEnd(bool value) { HaveDaliyChanllengeEnd_ = value; }
    virtual float getPrecentHourlyBonus() const { return PrecentHourlyBonus_; }
    virtual void setPrecentHourlyBonus(float value) { PrecentHourlyBonus_ = value; }
    virtual float getPrecentDailyBonus() const { return PrecentDailyBonus_; }
    virtual void setPrecentDailyBonus(float value) { PrecentDailyBonus_ = value; }

    // HH:MM:SS of a number of seconds, each part two digits or more; below zero reads 00:00:00.
    static std::string formatCountdown(int64_t seconds);

protected:
    BonusTimer();
    virtual ~BonusTimer() = default;

private:
    // The stored start of a clock; one more than a day ahead of now is restarted from now (logged).
    int64_t loadStartTime(const TextKey& key);

    BonusTimer(const BonusTimer&) = delete;
    BonusTimer& operator=(const BonusTimer&) = delete;

    engine::UserDefault* store_ = nullptr;
    int DailyBonus_ = -1;
    int HourlyBonus_ = -1;
    int64_t hourStart_ = 0;
    int64_t dayStart_ = 0;
    int64_t challengeStart_ = 0;
    bool HaveDailyBonus_ = false;
    bool HaveHourBonus_ = false;
    bool HaveDaliyChanllengeEnd_ = false;
    float PrecentHourlyBonus_ = 0;
    float PrecentDailyBonus_ = 0;
};
