/*
 * Turns stored start times and the engine clock into elapsed seconds, ready flags, fill
 * percentages and countdown texts. The start times are cached in members; setTime keeps cache and
 * store in step, and the check methods read only the cache. Each updateTimeFor method runs its
 * check first, so the flag and the text it leaves behind belong to the same evaluation. Asking for
 * the challenge countdown can therefore also start a new challenge day.
 */
#include "player/BonusTimer.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "common/GameShutdown.h"
#include "common/StoredKeys.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/storage/UserDefault.h"
#include "player/UserDefaultsClass.h"

namespace {

BonusTimer* g_instance = nullptr;

using namespace BonusTimerKeys;

int64_t now() {
    return engine::Clock::instance().unixTime();
}

// One part of a countdown: "%d" above 9, "0%d" otherwise.
std::string twoDigits(int64_t value) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, value > 9 ? "%lld" : "0%lld", static_cast<long long>(value));
    return buffer;
}

// Elapsed share of a period in percent, from the time still remaining in it.
float elapsedPercent(int64_t remaining, int64_t period) {
    float percent;
    if (remaining <= period - 1)
        percent = static_cast<float>(period - remaining) / static_cast<float>(period) * 100.0f;
    else
        percent = 100.0f - static_cast<float>(remaining - period) / static_cast<float>(remaining) * 100.0f;
    // A period that ran out long ago has a negative remainder: -900 of 3600 gives 125, cut to 100.
    return std::clamp(percent, 0.0f, 100.0f);
}

}  // namespace

BonusTimer* BonusTimer::getInstance() {
    if (!g_instance) {
        // The pointer is set before initiateVariables runs, so a getInstance call made during that
        // work finds this object instead of creating another.
        g_instance = new BonusTimer();
        GameShutdown::join(GameShutdown::BonusTimer, &BonusTimer::destroyInstance);
        g_instance->initiateVariables();
    }
    return g_instance;
}

void BonusTimer::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

BonusTimer::BonusTimer() = default;

std::string BonusTimer::formatCountdown(int64_t seconds) {
    // An expired clock hands in a negative number, which twoDigits would print as "0-5".
    if (seconds < 0) seconds = 0;
    char buffer[80];
    // 3725 seconds give 01:02:05. Hours are not wrapped into days, so 90000 gives 25:00:00.
    std::snprintf(buffer, sizeof buffer, "%s:%s:%s", twoDigits(seconds / 3600).c_str(),
                  twoDigits(seconds % 3600 / 60).c_str(), twoDigits(seconds % 60).c_str());
    return buffer;
}

void BonusTimer::initiateVariables() {
    // Must come first: the loads and setTime below go through store_.
    store_ = engine::UserDefault::getInstance();
    HaveDailyBonus_ = HaveHourBonus_ = HaveDaliyChanllengeEnd_ = false;
    PrecentHourlyBonus_ = PrecentDailyBonus_ = 0;
    HourlyBonus_ = DailyBonus_ = kBonusStarted.read(store_);
    hourStart_ = loadStartTime(kHourlyBonusStart);
    dayStart_ = loadStartTime(kDailyBonusStart);
    challengeStart_ = loadStartTime(kChallengeDayStart);
    // An absent start reads as 0. Left to the check below, it would count as days since 1970,
    // raise the day-ended flag and put the start on a UTC midnight instead of now.
    if (challengeStart_ == 0) {
        setTime(kChallengeDayStart, now());
        UserDefaultsClass::getInstance()->refreshDailyChallengesRecord(true);
    }
    chkForHourlyBonus();
    chkForDailyBonus();
    chkForDailyChanllenge();
}

int64_t BonusTimer::getTime(const TextKey& key) {
    return getTime(std::string(key.name));
}

int64_t BonusTimer::getTime(const std::string& key) {
    // Folded digit by digit in unsigned arithmetic, so stray text cannot overflow; a value past the
    // signed range stays a far-future time rather than turning negative, where now - start would
    // overflow.
    uint64_t value = 0;
    // "120" folds as 1, 12, 120. A minus sign wraps the unsigned value, so "-5" comes out as
    // INT64_MAX, which loadStartTime then restarts.
    for (char c : store_->getStringForKey(key.c_str(), "0"))
        value = value * 10 + static_cast<uint64_t>(static_cast<int>(c) - '0');
    return value > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(value);
}

int64_t BonusTimer::loadStartTime(const TextKey& key) {
    int64_t start = getTime(key);
    // A clock set back a little leaves a start slightly ahead, which runs out normally. More than a
    // day ahead is damaged data: left alone it would hold the clock still for good.
    if (start > now() + kDay) {
        engine::log(
            " BonusTimer: the stored %s %lld is more than a day ahead of the clock %lld; restarting it now ",
            key.name, static_cast<long long>(start), static_cast<long long>(now()));
        start = now();
        // Written back so the next launch does not load the damaged value again.
        setTime(key, start);
    }
    return start;
}

void BonusTimer::setTime(const TextKey& key, int64_t time) {
    setTime(std::string(key.name), time);
}

void BonusTimer::setTime(const std::string& key, int64_t time) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(time));
    store_->setStringForKey(key.c_str(), buffer);
    // The checks never reread the store, so a start time written past this method goes unnoticed
    // until initiateVariables runs again. Other keys are only stored.
    if (key == kHourlyBonusStart.name)
        hourStart_ = time;
    else if (key == kDailyBonusStart.name)
        dayStart_ = time;
    else if (key == kChallengeDayStart.name)
        challengeStart_ = time;
}

int64_t BonusTimer::chkForHourlyBonus() {
    int64_t elapsed = now() - hourStart_;
    // Recomputed on every call: true from second 3600 on, and false again at the first check after
    // the start is moved to now.
    HaveHourBonus_ = elapsed > kHour - 1;
    return elapsed;
}

int64_t BonusTimer::chkForDailyBonus() {
    if (DailyBonus_ == -1) {
        kBonusStarted.write(1, store_);
        setTime(kDailyBonusStart, now());
        return 0;
    }
    int64_t elapsed = now() - dayStart_;
    // Unlike the hourly flag, this one is only raised here, never lowered.
    if (elapsed > kDay - 1) HaveDailyBonus_ = true;
    if (elapsed > 2 * kDay - 1) DailyBonus_ = 1;
    return elapsed;
}

int64_t BonusTimer::chkForDailyChanllenge() {
    int64_t elapsed = now() - challengeStart_;
    if (elapsed > kDay - 1) {
        // Moves the start by whole days so the rollover keeps its time of day. With 200000 seconds
        // elapsed, 2 days (172800) are added and 27200 remain. Several missed days cause one
        // refresh, not one each.
        setTime(kChallengeDayStart, challengeStart_ + elapsed / kDay * kDay);
        HaveDaliyChanllengeEnd_ = true;
        UserDefaultsClass::getInstance()->refreshDailyChallengesRecord(true);
        // setTime has moved challengeStart_, so the old elapsed value no longer fits.
        elapsed = now() - challengeStart_;
    }
    return elapsed;
}

std::string BonusTimer::updateTimeForHourlyBonus() {
    // Zero or negative once the hour is over; the text then stays at 00:00:00 until a new start is
    // set.
    int64_t remaining = kHour - chkForHourlyBonus();
    PrecentHourlyBonus_ = elapsedPercent(remaining, kHour);
    return formatCountdown(remaining);
}

std::string BonusTimer::updateTimeForDaliyChanllenge() {
    return formatCountdown(kDay - chkForDailyChanllenge());
}

std::string BonusTimer::updateTimeForDaliyBonus() {
    int64_t remaining = kDay - chkForDailyBonus();
    PrecentDailyBonus_ = elapsedPercent(remaining, kDay);
    return formatCountdown(remaining);
}

std::string BonusTimer::getLeftTimeOfferExprieIAP() {
    time_t seconds = static_cast<time_t>(now());
    struct tm local {};
    localtime_r(&seconds, &local);
    char buffer[80];
    // Counts to 23:59:59, so midnight itself reads 23:59:59 and the last second of the day
    // 00:00:00. A leap second (60) is held at 59 to keep the part from going negative.
    std::snprintf(buffer, sizeof buffer, "%s:%s:%s", twoDigits(23 - local.tm_hour).c_str(),
                  twoDigits(59 - local.tm_min).c_str(), twoDigits(59 - std::min(local.tm_sec, 59)).c_str());
    return buffer;
}
