/*
 * Tests the clocks behind the hourly bonus, the daily bonus, the challenge day and the offer that
 * ends at midnight, under a wall clock the tests set themselves. Most tests put start times in the
 * store, create BonusTimer, move the clock and read countdown texts and flags. Start values must
 * be stored before the first getInstance(), because that call loads them, corrects them and rolls
 * the day over. kStartTime is the moment at which each test begins.
 */
#include "player/BonusTimer.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "PlayerStoreFixture.h"
#include "engine/base/Log.h"

namespace {

class BonusTimerTest : public PlayerStoreFixture {
protected:
    // Moves the wall clock either way (a player may set the device clock back).
    static void advance(int64_t seconds) {
        // Built from whole seconds, so several steps add up exactly: 1 + 1799 + 1799 + 1 is 3600
        // in the hourly test.
        engine::Clock::instance().setWallTime(
            static_cast<double>(engine::Clock::instance().unixTime() + seconds));
    }
    static int64_t now() { return engine::Clock::instance().unixTime(); }
};

// The epoch second at which the local clock reads this time of day (on 5 March 2024).
int64_t localTimeOfDay(int hour, int minute, int second) {
    struct tm local {};
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 give March 2024.
    local.tm_year = 124;
    local.tm_mon = 2;
    local.tm_mday = 5;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving applies in the machine's own
    // zone.
    local.tm_isdst = -1;
    return static_cast<int64_t>(mktime(&local));
}

}  // namespace

TEST_F(BonusTimerTest, FirstLaunchStartsEveryClock) {
    BonusTimer* timer = BonusTimer::getInstance();
    EXPECT_TRUE(timer->getHaveHourBonus()) << "a new player has an hourly bonus at once";
    EXPECT_EQ(store()->getStringForKey("daily_challenge_time"), std::to_string(kStartTime));
    EXPECT_EQ(timer->getChallengeStart(), kStartTime);
    EXPECT_EQ(store()->getIntegerForKey("bonusX"), 1);
    EXPECT_EQ(store()->getStringForKey("bonus_day"), std::to_string(kStartTime));
    EXPECT_FALSE(timer->getHaveDaliyChanllengeEnd());
    const std::string& list = UserDefaultsClass::getInstance()->getDailyCounters().taskList;
    // Each entry of the list begins with one '#', so counting them gives the number of tasks, six.
    EXPECT_EQ(std::count(list.begin(), list.end(), '#'), 6) << list;
    EXPECT_EQ(store()->getStringForKey("daily_Chanllenge_Points"), list);
    // A window that has just begun shows its full length, 24 hours, and not zero.
    EXPECT_EQ(timer->updateTimeForDaliyChanllenge(), "24:00:00");
}

TEST_F(BonusTimerTest, HourlyBonusIsReadyAfterExactlyAnHour) {
    BonusTimer* timer = BonusTimer::getInstance();
    // A new player's bonus is ready at once, so the hour has to be started by hand, as if it had
    // just been collected.
    timer->setTime("bonus_hour", now());
    EXPECT_EQ(store()->getStringForKey("bonus_hour"), std::to_string(kStartTime));
    EXPECT_EQ(timer->updateTimeForHourlyBonus(), "01:00:00");
    EXPECT_FALSE(timer->getHaveHourBonus());

    advance(1);
    EXPECT_EQ(timer->updateTimeForHourlyBonus(), "00:59:59");
    // 1 + 1799 = 1800 seconds have passed, half of the hour, hence 50 percent below.
    advance(1799);
    EXPECT_EQ(timer->updateTimeForHourlyBonus(), "00:30:00");
    EXPECT_FLOAT_EQ(timer->getPrecentHourlyBonus(), 50.0f);
    advance(1799);  // 3599 s after collecting
    EXPECT_EQ(timer->updateTimeForHourlyBonus(), "00:00:01");
    EXPECT_FALSE(timer->getHaveHourBonus());
    advance(1);
    EXPECT_EQ(timer->chkForHourlyBonus(), 3600);
    EXPECT_TRUE(timer->getHaveHourBonus());

    // The stored time survives a restart.
    restart();
    // This is 3590 seconds after the stored start, so no bonus is due. Had the restart lost the
    // stored time, the timer would act as for a new player and report one.
    advance(-10);
    EXPECT_FALSE(BonusTimer::getInstance()->getHaveHourBonus());
}

TEST_F(BonusTimerTest, ClockSetBackShowsMoreThanAFullPeriod) {
    BonusTimer* timer = BonusTimer::getInstance();
    timer->setTime("bonus_hour", now());
    // Minus 600 seconds have passed, so 3600 + 600 = 4200 seconds remain, shown as 01:10:00. The
    // percentage must stay between 0 and 100 all the same.
    advance(-600);
    EXPECT_EQ(timer->updateTimeForHourlyBonus(), "01:10:00");
    EXPECT_FALSE(timer->getHaveHourBonus());
    EXPECT_GE(timer->getPrecentHourlyBonus(), 0.0f);
    EXPECT_LE(timer->getPrecentHourlyBonus(), 100.0f);
    EXPECT_EQ(timer->updateTimeForDaliyChanllenge(), "24:10:00");
}

TEST_F(BonusTimerTest, ChallengeDayRollsOverByWholeDays) {
    // Three days and two hours ago. The start moves on by three whole days and not to the present
    // moment, so two hours of the current window are used up and 22 are left.
    const int64_t dayBegan = kStartTime - (3 * 86400 + 2 * 3600);
    store()->setStringForKey("daily_challenge_time", std::to_string(dayBegan));
    store()->setStringForKey("daily_Chanllenge_Points", "#1,#2,#7,#8,#11,#12,");
    store()->setIntegerForKey("Winning_BJ_score", 9);
    store()->setIntegerForKey("bonusX", 1);
    store()->setStringForKey("bonus_day", std::to_string(dayBegan));

    BonusTimer* timer = BonusTimer::getInstance();
    EXPECT_EQ(timer->getChallengeStart(), dayBegan + 3 * 86400);
    EXPECT_EQ(store()->getStringForKey("daily_challenge_time"), std::to_string(dayBegan + 3 * 86400));
    EXPECT_TRUE(timer->getHaveDaliyChanllengeEnd());
    EXPECT_EQ(UserDefaultsClass::getInstance()->getDailyCounters().blackjacks, 0);
    // The default of -1 shows that a 0 was really written, not just that the key is gone.
    EXPECT_EQ(store()->getIntegerForKey("Winning_BJ_score", -1), 0);
    // A copy, not a reference, so that a second draw of tasks during the update below would show
    // as a difference.
    const std::string list = UserDefaultsClass::getInstance()->getDailyCounters().taskList;
    EXPECT_EQ(std::count(list.begin(), list.end(), '#'), 6);
    EXPECT_EQ(timer->updateTimeForDaliyChanllenge(), "22:00:00");
    EXPECT_EQ(UserDefaultsClass::getInstance()->getDailyCounters().taskList, list) << "one new set only";
    EXPECT_TRUE(timer->getHaveDailyBonus());
    EXPECT_EQ(timer->getDailyBonus(), 1);

    // An open challenge popup rolls the day the moment the window ends.
    timer->setHaveDaliyChanllengeEnd(false);
    advance(22 * 3600 - 1);
    EXPECT_EQ(timer->updateTimeForDaliyChanllenge(), "00:00:01");
    EXPECT_FALSE(timer->getHaveDaliyChanllengeEnd());
    advance(1);
    EXPECT_EQ(timer->updateTimeForDaliyChanllenge(), "24:00:00");
    EXPECT_TRUE(timer->getHaveDaliyChanllengeEnd());
}

TEST_F(BonusTimerTest, OfferCountsDownToLocalMidnight) {
    struct Case {
        int hour, minute, second;
        const char* left;
    };
    // The countdown runs to 23:59:59, not to midnight itself. So 22:58:30 leaves 01:01:29, and
    // 0:00:00 leaves 23:59:59 rather than 24 hours.
    const Case cases[] = {
        {23, 59, 59, "00:00:00"}, {22, 58, 30, "01:01:29"}, {0, 0, 0, "23:59:59"}, {13, 50, 9, "10:09:50"}};
    BonusTimer* timer = BonusTimer::getInstance();
    for (const Case& c : cases) {
        engine::Clock::instance().setWallTime(
            static_cast<double>(localTimeOfDay(c.hour, c.minute, c.second)));
        EXPECT_EQ(timer->getLeftTimeOfferExprieIAP(), c.left) << c.hour << ":" << c.minute << ":" << c.second;
    }
}

TEST_F(BonusTimerTest, StoredTimesFoldAsDecimalDigits) {
    store()->setStringForKey("bonus_hour", "1709600000");
    BonusTimer* timer = BonusTimer::getInstance();
    EXPECT_EQ(timer->getHourStart(), 1709600000);
    // A key that was never stored reads as 0.
    EXPECT_EQ(timer->getTime("absent_key"), 0);
    EXPECT_EQ(BonusTimer::formatCountdown(3599), "00:59:59");
    EXPECT_EQ(BonusTimer::formatCountdown(36000), "10:00:00");
    // A negative rest is shown as zero, not with a minus sign.
    EXPECT_EQ(BonusTimer::formatCountdown(-5), "00:00:00");
}

// A start far ahead of the clock would hold its clock still for good: it restarts from now.
TEST_F(BonusTimerTest, StartTimeMoreThanADayAheadRestartsFromNow) {
    // One second more than the 86400 that are still accepted ahead of the clock.
    const std::string farAhead = std::to_string(kStartTime + 86400 + 1);
    store()->setStringForKey("bonus_hour", "9223372036854775808");  // past the signed range
    store()->setStringForKey("daily_challenge_time", farAhead);
    // A negative start is replaced as well, so all three clocks begin with a value that cannot be
    // kept.
    store()->setStringForKey("bonus_day", "-5");
    store()->setIntegerForKey("bonusX", 1);
    store()->setStringForKey("daily_Chanllenge_Points", "#1,#2,#7,#8,#11,#12,");
    std::vector<std::string> lines;
    // The sink has to be set before getInstance(), because the correction and its log lines happen
    // there. It is taken away straight after, since the lambda refers to a local vector.
    engine::logging::setSink([&](const std::string& line) { lines.push_back(line); });
    BonusTimer* timer = BonusTimer::getInstance();
    engine::logging::setSink(nullptr);

    EXPECT_EQ(timer->getTime("bonus_hour"), kStartTime);
    EXPECT_EQ(timer->getHourStart(), kStartTime);
    EXPECT_EQ(timer->getChallengeStart(), kStartTime);
    EXPECT_EQ(timer->getDayStart(), kStartTime);
    EXPECT_EQ(store()->getStringForKey("daily_challenge_time"), std::to_string(kStartTime));
    EXPECT_EQ(lines.size(), 3u) << "one log line per restarted clock";
    EXPECT_EQ(UserDefaultsClass::getInstance()->getDailyCounters().taskList, "#1,#2,#7,#8,#11,#12,")
        << "restarting the clock is not a new challenge day";

    // From here the clocks run again.
    advance(3600);
    EXPECT_EQ(timer->updateTimeForHourlyBonus(), "00:00:00");
    EXPECT_TRUE(timer->getHaveHourBonus());
    // Together with the hour above this makes 86400 seconds since the restart, so the challenge
    // day rolls over and shows a full window again.
    advance(86400 - 3600);
    EXPECT_EQ(timer->updateTimeForDaliyChanllenge(), "24:00:00");
    EXPECT_TRUE(timer->getHaveDaliyChanllengeEnd());
}

TEST_F(BonusTimerTest, StartTimeLessThanADayAheadIsKept) {
    // Exactly 86400 seconds ahead is still kept; the test above shows that one second more is not.
    store()->setStringForKey("bonus_hour", std::to_string(kStartTime + 86400));
    BonusTimer* timer = BonusTimer::getInstance();
    EXPECT_EQ(timer->getHourStart(), kStartTime + 86400);
    EXPECT_FALSE(timer->getHaveHourBonus());
}
