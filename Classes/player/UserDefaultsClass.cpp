#include "player/UserDefaultsClass.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/storage/UserDefault.h"
#include "services/AppAnalyticsHandler.h"

namespace {

UserDefaultsClass* g_instance = nullptr;
UserDefaultsClass::TaskBannerPresenter g_bannerPresenter;

const char* kTaskListKey = "daily_Chanllenge_Points";
const char* kPlayedTablesKey = "played_tables";
const char* kWinsKey = "Winning_Score_MilestoneOne";
const char* kInvitesKey = "invite_Friends_ViaFb";
const char* kHourlyBonusKey = "collect_hourly_bonus";
const char* kPacksKey = "buy_Pack_InApp";
const char* kBlackjacksKey = "Winning_BJ_score";
const char* kCoinsWonKey = "Winning_Coins";
const char* kCoinsBetKey = "total_Bet_Placed";
const char* kMilestoneKey = "collect_coins_milestone";
// The price, in cents, from which a buyer's pack counts for the pack task.
constexpr long kBuyerPackTaskCents = 299;

const char* kGamesPlayedKey = "i_games_played";
const char* kGamesWonKey = "i_games_win";
const char* kBlackjackWinsKey = "i_bj_wins";
const char* kDoubleWinsKey = "i_double_wins";
const char* kInsuranceWinsKey = "i_insurance_wins";

// Statistics are stored as doubles holding whole numbers; anything unusable reads as 0.
int statFromStore(engine::UserDefault* store, const char* key) {
    double value = store->getDoubleForKey(key, 0.0);
    if (!std::isfinite(value) || value < 0) return 0;
    if (value > INT_MAX) return INT_MAX;
    return static_cast<int>(value);
}

// Stored coin text. The game writes plain digits; anything else (a hand-edited or damaged value) is
// read conservatively: the leading digits after any spaces ("12abc" is 12, " 700" is 700), zero for a
// negative amount, nothing at all when no digit leads. Never folded into a wrapped number.
struct CoinText {
    bool plain = true;
    bool hasDigits = false;
    bool negative = false;
    uint64_t value = 0;
};

CoinText readCoinText(const std::string& text) {
    CoinText coins;
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    coins.negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    size_t firstDigit = at;
    bool overflow = false;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        uint64_t digit = static_cast<uint64_t>(text[at] - '0');
        if (coins.value > (UserDefaultsClass::kNoStoredBalance - 1 - digit) / 10) overflow = true;
        if (!overflow) coins.value = coins.value * 10 + digit;
    }
    coins.hasDigits = at > firstDigit;
    // All ones stands for "no balance stored": the largest amount read is one less.
    if (overflow) coins.value = UserDefaultsClass::kNoStoredBalance - 1;
    if (coins.negative) coins.value = 0;
    coins.plain = firstDigit == 0 && coins.hasDigits && at == text.size() && !overflow;
    return coins;
}

std::string decimalText(uint64_t value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%llu", static_cast<unsigned long long>(value));
    return buffer;
}

}  // namespace

UserDefaultsClass* UserDefaultsClass::getInstance() {
    if (!g_instance) {
        g_instance = new UserDefaultsClass();
        g_instance->initializeUserDefaults();
    }
    return g_instance;
}

void UserDefaultsClass::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

void UserDefaultsClass::setTaskBannerPresenter(TaskBannerPresenter presenter) {
    g_bannerPresenter = std::move(presenter);
}

UserDefaultsClass::UserDefaultsClass() = default;

void UserDefaultsClass::initializeUserDefaults() {
    store_ = engine::UserDefault::getInstance();
    refreshDailyChallengesRecord(false);
    daily_.taskList = store_->getStringForKey(kTaskListKey, "");
    if (!daily_.taskList.empty()) {
        daily_.hourlyBonuses = store_->getIntegerForKey(kHourlyBonusKey, 0);
        daily_.invites = store_->getIntegerForKey(kInvitesKey, 0);
        daily_.wins = store_->getIntegerForKey(kWinsKey, 0);
        daily_.playedTables = store_->getStringForKey(kPlayedTablesKey, "");
        daily_.packsBought = store_->getIntegerForKey(kPacksKey, 0);
        daily_.blackjacks = store_->getIntegerForKey(kBlackjacksKey, 0);
        daily_.coinsWon = store_->getIntegerForKey(kCoinsWonKey, 0);
        daily_.coinsBet = store_->getIntegerForKey(kCoinsBetKey, 0);
        daily_.milestoneCollected = store_->getIntegerForKey(kMilestoneKey, 0);
    }
    gamesPlayed_ = statFromStore(store_, kGamesPlayedKey);
    gamesWon_ = statFromStore(store_, kGamesWonKey);
    blackjackWins_ = statFromStore(store_, kBlackjackWinsKey);
    doubleWins_ = statFromStore(store_, kDoubleWinsKey);
    insuranceWins_ = statFromStore(store_, kInsuranceWinsKey);
}

void UserDefaultsClass::refreshDailyChallengesRecord(bool chooseNew) {
    daily_ = DailyChallengeCounters();
    if (!chooseNew) return;

    std::vector<int> groupA = {1, 2, 3, 4, 5, 6};
    std::vector<int> groupB = {7, 8, 9, 10};
    std::vector<int> groupC = {12, 13, 14};
    groupA.erase(groupA.begin() + chooseRandomTaskForDailyChanllenges(groupA));
    chooseRandomTaskForDailyChanllenges(groupA);
    groupB.erase(groupB.begin() + chooseRandomTaskForDailyChanllenges(groupB));
    chooseRandomTaskForDailyChanllenges(groupB);
    daily_.taskList += "#11,";
    chooseRandomTaskForDailyChanllenges(groupC);

    setUserDailyChallengesRecord(0, true);
    setUserDailyChallengesRecord(26, false);
}

int UserDefaultsClass::chooseRandomTaskForDailyChanllenges(const std::vector<int>& candidates) {
    if (candidates.empty()) return -1;
    int index = engine::random::randomInt(0, static_cast<int>(candidates.size()) - 1);
    daily_.taskList += "#" + std::to_string(candidates[index]) + ",";
    return index;
}

void UserDefaultsClass::showTaskBanner(int task, int progress) {
    // The banner is NDKManager::showNotificationWithCompleteTask(task, progress) on the bridge
    // node; the bridge installs it with setTaskBannerPresenter.
    if (g_bannerPresenter) g_bannerPresenter(task, progress);
}

// Coin counters are plain ints: a huge single amount stops at the int limit instead of wrapping.
void UserDefaultsClass::addCoinsUpTo(int& counter, int amount) {
    int64_t sum = static_cast<int64_t>(counter) + amount;
    if (sum > INT_MAX) sum = INT_MAX;
    if (sum < INT_MIN) sum = INT_MIN;
    counter = static_cast<int>(sum);
}

void UserDefaultsClass::updateUserDailyChallgesRecord(int task, int amount) {
    int active = 0;
    if (task != 15) {
        if (isInList(task)) {
            active = task;
        } else {
            std::vector<int> sisters;
            switch (task) {
                case 7:
                    sisters = {1};
                    break;
                case 12:
                    sisters = {8};
                    break;
                case 13:
                    sisters = {6, 9};
                    break;
                case 14:
                    sisters = {5, 10};
                    break;
                default:
                    break;
            }
            for (int sister : sisters) {
                if (isInList(sister)) {
                    active = sister;
                    break;
                }
            }
        }
        if (active == 0) return;
    }

    bool write = true;
    switch (task) {
        case 2: {
            std::string entry = std::to_string(amount) + ",";
            if (("," + daily_.playedTables).find("," + entry) == std::string::npos) {
                daily_.playedTables += entry;
                showTaskBanner(2, countPlayedTables(daily_.playedTables));
            }
            break;
        }
        case 3:
            if (daily_.wins < 10) showTaskBanner(3, ++daily_.wins);
            break;
        case 4:
            if (daily_.invites < 1) showTaskBanner(4, ++daily_.invites);
            break;
        case 7:
            if (daily_.hourlyBonuses < 6) ++daily_.hourlyBonuses;
            if (active == 1 && daily_.hourlyBonuses <= 3)
                showTaskBanner(1, daily_.hourlyBonuses);
            else if (isInList(7))
                showTaskBanner(7, daily_.hourlyBonuses);
            break;
        case 8:
            if (daily_.blackjacks < 10) showTaskBanner(8, ++daily_.blackjacks);
            break;
        case 11:
            if (daily_.packsBought < 1) {
                // A buyer's task asks for a pack of $2.99 or more: a smaller one counts neither here
                // nor in the store, so milestones and the challenge list agree with what is kept.
                // Prices compare in whole cents (2.99 as a float is not exactly 2.99). The buyer
                // flag and the price come from the player profile's stored mirror.
                bool buyer = store_->getBoolForKey("is_buyer", false);
                long cents = std::lround(store_->getFloatForKey("product_price", 0.0f) * 100.0);
                if (buyer && cents < kBuyerPackTaskCents) {
                    write = false;
                    break;
                }
                showTaskBanner(11, ++daily_.packsBought);
            }
            break;
        case 12:
            if (daily_.blackjacks < 25) ++daily_.blackjacks;
            if (active == 8 && daily_.blackjacks <= 10)
                showTaskBanner(8, daily_.blackjacks);
            else if (isInList(12))
                showTaskBanner(12, daily_.blackjacks);
            break;
        case 13:
        case 14: {
            int& counter = task == 13 ? daily_.coinsBet : daily_.coinsWon;
            const int low = task == 13 ? 6 : 5, mid = task == 13 ? 9 : 10, high = task;
            const int lowTop = task == 13 ? 24999 : 9999;
            const int midTop = task == 13 ? 99999 : 49999;
            const int highTop = task == 13 ? 999999 : 499999;
            int shown = 0, top = 0;
            if (counter <= lowTop && active == low) {
                shown = low;
                top = lowTop;
            } else if (counter <= midTop && active == mid) {
                shown = mid;
                top = midTop;
            } else if (isInList(high) && counter <= highTop) {
                shown = high;
                top = highTop;
            }
            // Nothing staked or won counts nothing: an amount of zero or less never lowers the day's coins.
            if (shown != 0 && amount > 0) {
                addCoinsUpTo(counter, amount);
                if (counter > top) showTaskBanner(shown, counter);
            }
            break;
        }
        case 15:
            daily_.milestoneCollected = amount;
            break;
        default:
            break;
    }
    if (write) setUserDailyChallengesRecord(task, false);
}

void UserDefaultsClass::setUserDailyChallengesRecord(int task, bool all) {
    if (all) {
        store_->setIntegerForKey(kHourlyBonusKey, daily_.hourlyBonuses);
        store_->setStringForKey(kPlayedTablesKey, daily_.playedTables);
        store_->setIntegerForKey(kWinsKey, daily_.wins);
        store_->setIntegerForKey(kPacksKey, daily_.packsBought);
        store_->setIntegerForKey(kBlackjacksKey, daily_.blackjacks);
        store_->setIntegerForKey(kMilestoneKey, daily_.milestoneCollected);
        store_->setIntegerForKey(kInvitesKey, daily_.invites);
        store_->setStringForKey(kTaskListKey, daily_.taskList);
        store_->setIntegerForKey(kCoinsWonKey, daily_.coinsWon);
        store_->setIntegerForKey(kCoinsBetKey, daily_.coinsBet);
        return;
    }
    switch (task) {
        case 2:
            store_->setStringForKey(kPlayedTablesKey, daily_.playedTables);
            break;
        case 3:
            store_->setIntegerForKey(kWinsKey, daily_.wins);
            break;
        case 4:
            store_->setIntegerForKey(kInvitesKey, daily_.invites);
            break;
        case 7:
            store_->setIntegerForKey(kHourlyBonusKey, daily_.hourlyBonuses);
            break;
        case 11:
            store_->setIntegerForKey(kPacksKey, daily_.packsBought);
            break;
        case 12:
            store_->setIntegerForKey(kBlackjacksKey, daily_.blackjacks);
            break;
        case 15:
            store_->setIntegerForKey(kMilestoneKey, daily_.milestoneCollected);
            break;
        case 26:
            store_->setStringForKey(kTaskListKey, daily_.taskList);
            break;
        case 5:
        case 10:
        case 14:
            store_->setIntegerForKey(kCoinsWonKey, daily_.coinsWon);
            break;
        case 6:
        case 9:
        case 13:
            store_->setIntegerForKey(kCoinsBetKey, daily_.coinsBet);
            break;
        default:
            break;
    }
}

void UserDefaultsClass::writeStat(const char* key, int value) {
    store_->setDoubleForKey(key, static_cast<double>(value));
}

void UserDefaultsClass::updateUserStatsRecord(int which) {
    struct Stat {
        int* counter;
        const char* key;
    };
    const Stat stats[] = {{&gamesPlayed_, kGamesPlayedKey},
                          {&gamesWon_, kGamesWonKey},
                          {&blackjackWins_, kBlackjackWinsKey},
                          {&doubleWins_, kDoubleWinsKey},
                          {&insuranceWins_, kInsuranceWinsKey}};
    if (which < 5 || which > 9) return;
    const Stat& stat = stats[which - 5];
    // A counter loaded at the int limit stays there rather than wrapping round to a negative count.
    if (*stat.counter < INT_MAX) ++*stat.counter;
    writeStat(stat.key, *stat.counter);
}

void UserDefaultsClass::resetUserAllStats() {
    if (gamesPlayed_ == 0 && gamesWon_ == 0 && blackjackWins_ == 0 && doubleWins_ == 0 && insuranceWins_ == 0)
        return;
    gamesPlayed_ = gamesWon_ = blackjackWins_ = doubleWins_ = insuranceWins_ = 0;
    for (const char* key :
         {kGamesPlayedKey, kGamesWonKey, kBlackjackWinsKey, kDoubleWinsKey, kInsuranceWinsKey})
        writeStat(key, 0);
}

void UserDefaultsClass::setTotalCoinsOnGame(uint64_t total) {
    if (total > getMaximumCoinsReached()) {
        if (AppAnalyticsHandler* profile = AppAnalyticsHandler::getInstanceIfCreated())
            profile->setmaximum_coins_reached(total);
        store_->setStringForKey("maximum_coins_reached", decimalText(total));
    }
    engine::log(" setTotalCoinsOnGame %llu ", static_cast<unsigned long long>(total));
    store_->setStringForKey("total_chips", decimalText(total));
}

uint64_t UserDefaultsClass::getTotalCoinsOnGame() {
    std::string text = store_->getStringForKey("total_chips", "");
    if (text.empty()) return kNoStoredBalance;
    CoinText coins = readCoinText(text);
    if (!coins.plain) {
        if (!coins.hasDigits && !coins.negative) {
            engine::log(
                " UserDefaultsClass: the stored balance \"%s\" holds no number; starting as a new player ",
                text.c_str());
            return kNoStoredBalance;
        }
        engine::log(" UserDefaultsClass: the stored balance \"%s\" is not plain digits; read as %llu ",
                    text.c_str(), static_cast<unsigned long long>(coins.value));
    }
    engine::log(" UserDefaultsClass %llu ", static_cast<unsigned long long>(coins.value));
    return coins.value;
}

uint64_t UserDefaultsClass::getMaximumCoinsReached() {
    return readCoinText(store_->getStringForKey("maximum_coins_reached", "")).value;
}
