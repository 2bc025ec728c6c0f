/*
 * Keeps the coin balance, the day's challenge counters and the lifetime statistics, moving them
 * between memory and the engine's key-value store. getInstance creates the one object and loads
 * it; counters and statistics are then served from memory and written back as they change, while
 * the balance and its high-water mark are read from the store on each call. A challenge event is
 * matched against today's task list, then may change a counter, raise a banner and be written
 * under its key. Coin amounts are stored as decimal text and come back through a tolerant reader.
 */
#include "player/UserDefaultsClass.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include "common/GameShutdown.h"
#include "common/StoredKeys.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/storage/UserDefault.h"
#include "player/PlayerProfile.h"

namespace {

UserDefaultsClass* g_instance = nullptr;
// Lives outside the instance, so it can be set before the first getInstance and survives
// destroyInstance.
UserDefaultsClass::TaskBannerPresenter g_bannerPresenter;

// The price, in cents, from which a buyer's pack counts for the pack task.
constexpr long kBuyerPackTaskCents = 299;

// Statistics are stored as doubles holding whole numbers; anything unusable reads as 0.
int statFromStore(engine::UserDefault* store, const DoubleKey& key) {
    double value = key.read(store);
    // Must come before the cast: converting NaN, an infinity or a number beyond the int range to
    // int is undefined behaviour. A fraction is simply cut, so 3.7 loads as 3.
    if (!std::isfinite(value) || value < 0) return 0;
    if (value > INT_MAX) return INT_MAX;
    return static_cast<int>(value);
}

// Stored coin text. The game writes plain digits; anything else (a hand-edited or damaged value) is
// read conservatively: the leading digits after any spaces ("12abc" is 12, " 700" is 700), zero for a
// negative amount, nothing at all when no digit leads. Never folded into a wrapped number.
struct CoinText {
    // True only for text of digits from first to last character that did not overflow. A leading
    // space or sign, or trailing text, clears it even when value is usable.
    bool plain = true;
    bool hasDigits = false;
    bool negative = false;
    uint64_t value = 0;
};

// Scans once from left to right: blanks, one optional sign, then digits up to the first other
// character. Empty text gives value 0 with hasDigits false.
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
        // Tests before multiplying, so the product cannot wrap. For 18446744073709551615 the last
        // step has value 1844674407370955161 and digit 5; the limit is 1844674407370955160, so it
        // overflows, while a last digit of 4 still fits. The flag stays set, and the loop goes on
        // so that the position still ends after the digits.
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
    // A 64-bit value has at most 20 digits, so 32 bytes hold it with its terminator.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%llu", static_cast<unsigned long long>(value));
    return buffer;
}

}  // namespace

// The pointer is set before the load starts, and the destroy function is handed to GameShutdown
// once for each instance created. Nothing here locks, so calls are expected from one thread.
UserDefaultsClass* UserDefaultsClass::getInstance() {
    if (!g_instance) {
        g_instance = new UserDefaultsClass();
        GameShutdown::join(GameShutdown::UserDefaultsClass, &UserDefaultsClass::destroyInstance);
        g_instance->initializeUserDefaults();
    }
    return g_instance;
}

void UserDefaultsClass::destroyInstance() {
    delete g_instance;
    // Cleared so that a later getInstance builds and loads a new object instead of returning the
    // deleted one.
    g_instance = nullptr;
}

void UserDefaultsClass::setTaskBannerPresenter(TaskBannerPresenter presenter) {
    g_bannerPresenter = std::move(presenter);
}

UserDefaultsClass::UserDefaultsClass() = default;

// store_ has to be set first, as the reads and writes below go through it. The counters are zeroed
// before loading, so without a stored task list they stay at zero whatever their own keys hold.
void UserDefaultsClass::initializeUserDefaults() {
    store_ = engine::UserDefault::getInstance();
    refreshDailyChallengesRecord(false);
    daily_.taskList = ChallengeKeys::kTaskList.read(store_);
    if (!daily_.taskList.empty()) {
        daily_.hourlyBonuses = ChallengeKeys::kHourlyBonuses.read(store_);
        daily_.invites = ChallengeKeys::kInvites.read(store_);
        daily_.wins = ChallengeKeys::kWins.read(store_);
        daily_.playedTables = ChallengeKeys::kPlayedTables.read(store_);
        daily_.packsBought = ChallengeKeys::kPacksBought.read(store_);
        daily_.blackjacks = ChallengeKeys::kBlackjacks.read(store_);
        daily_.coinsWon = ChallengeKeys::kCoinsWon.read(store_);
        daily_.coinsBet = ChallengeKeys::kCoinsBet.read(store_);
        daily_.milestoneCollected = ChallengeKeys::kMilestoneCollected.read(store_);
    }
    gamesPlayed_ = statFromStore(store_, UserDefaultsKeys::kGamesPlayed);
    gamesWon_ = statFromStore(store_, UserDefaultsKeys::kGamesWon);
    blackjackWins_ = statFromStore(store_, UserDefaultsKeys::kBlackjackWins);
    doubleWins_ = statFromStore(store_, UserDefaultsKeys::kDoubleWins);
    insuranceWins_ = statFromStore(store_, UserDefaultsKeys::kInsuranceWins);
}

// With chooseNew false only memory is cleared and the store keeps its values, which is what the
// load at startup relies on. A new list could read "#3,#5,#8,#10,#11,#13,".
void UserDefaultsClass::refreshDailyChallengesRecord(bool chooseNew) {
    daily_ = DailyChallengeCounters();
    if (!chooseNew) return;

    std::vector<int> groupA = {1, 2, 3, 4, 5, 6};
    std::vector<int> groupB = {7, 8, 9, 10};
    std::vector<int> groupC = {12, 13, 14};
    // The pick returns its index so that it can be erased, which keeps the second pick from
    // repeating it. If index 2 is drawn, task 3 goes on the list and the next pick is made from 1,
    // 2, 4, 5 and 6.
    groupA.erase(groupA.begin() + chooseRandomTaskForDailyChanllenges(groupA));
    chooseRandomTaskForDailyChanllenges(groupA);
    groupB.erase(groupB.begin() + chooseRandomTaskForDailyChanllenges(groupB));
    chooseRandomTaskForDailyChanllenges(groupB);
    daily_.taskList += "#11,";
    chooseRandomTaskForDailyChanllenges(groupC);

    // Stores the zeroed counters together with the new list, so yesterday's progress cannot be
    // loaded against today's tasks.
    setUserDailyChallengesRecord(0, true);
    setUserDailyChallengesRecord(26, false);
}

int UserDefaultsClass::chooseRandomTaskForDailyChanllenges(const std::vector<int>& candidates) {
    // Without this the upper bound below would be -1. Callers that erase by the result must pass a
    // list that is not empty.
    if (candidates.empty()) return -1;
    int index = engine::random::randomInt(0, static_cast<int>(candidates.size()) - 1);
    // The marks on both sides keep numbers apart: "#1," does not occur inside "#11,".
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
    // The sum is made in 64 bits, where two ints cannot overflow. A counter of 2147483000 plus
    // 1000 gives 2147484000 and is stored as 2147483647.
    int64_t sum = static_cast<int64_t>(counter) + amount;
    if (sum > INT_MAX) sum = INT_MAX;
    if (sum < INT_MIN) sum = INT_MIN;
    counter = static_cast<int>(sum);
}

// The task number names the kind of event as well as a task. Tasks fed by the same event share one
// counter, so an event whose own task is not listed may still serve a smaller sister task. The
// switch further down runs on the event's number, while active tells which listed task it serves.
void UserDefaultsClass::updateUserDailyChallgesRecord(int task, int amount) {
    int active = 0;
    // A collected milestone is no task on the list, so it skips the matching and is always
    // recorded.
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
            // The first listed sister wins, so the order in the lists above is a priority. A
            // blackjack event (12) on a day that lists 8 but not 12 ends with active 8.
            for (int sister : sisters) {
                if (isInList(sister)) {
                    active = sister;
                    break;
                }
            }
        }
        // An event that serves no listed task changes neither the counters nor the store.
        if (active == 0) return;
    }

    bool write = true;
    switch (task) {
        case 2: {
            std::string entry = std::to_string(amount) + ",";
            // The added comma makes whole entries match. With "13," stored, table 3 is looked up
            // as ",3," in ",13," and is not found, whereas a plain search for "3," would hit the
            // end of 13.
            if (("," + daily_.playedTables).find("," + entry) == std::string::npos) {
                daily_.playedTables += entry;
                showTaskBanner(2, countPlayedTables(daily_.playedTables));
            }
            break;
        }
        case 3:
            // The count stops at 10, and later wins show no banner.
            if (daily_.wins < 10) showTaskBanner(3, ++daily_.wins);
            break;
        case 4:
            if (daily_.invites < 1) showTaskBanner(4, ++daily_.invites);
            break;
        case 7:
            if (daily_.hourlyBonuses < 6) ++daily_.hourlyBonuses;
            // active is 1 only when task 7 is not listed, since an exact match is preferred. The
            // banner for task 1 then ends at 3, though the shared counter runs on to 6.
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
                bool buyer = isBuyer();
                long cents = std::lround(AnalyticsKeys::kProductPrice.read(store_) * 100.0);
                // For a buyer 298 cents is refused and 299 counts; for anyone else a pack counts
                // at any price.
                if (buyer && cents < kBuyerPackTaskCents) {
                    write = false;
                    break;
                }
                showTaskBanner(11, ++daily_.packsBought);
            }
            break;
        case 12:
            // One counter serves tasks 8 and 12, so it runs to 25 even when only task 8 is listed,
            // whose banner ends at 10.
            if (daily_.blackjacks < 25) ++daily_.blackjacks;
            if (active == 8 && daily_.blackjacks <= 10)
                showTaskBanner(8, daily_.blackjacks);
            else if (isInList(12))
                showTaskBanner(12, daily_.blackjacks);
            break;
        case 13:
        case 14: {
            // A reference, so the shared code below changes the day's own counter: coins bet for
            // 13, coins won for 14.
            int& counter = task == 13 ? daily_.coinsBet : daily_.coinsWon;
            const int low = task == 13 ? 6 : 5, mid = task == 13 ? 9 : 10, high = task;
            // Each top is one below the amount that completes its task, so passing it means
            // completion: 24999 stands for 25000 coins bet.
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
                // No banner is shown for partial progress. With task 6 active and 20000 coins bet,
                // a bet of 6000 makes 26000, which passes 24999 and shows the banner once; the
                // next bet finds the counter above the top and does not select task 6 again.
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
    // Reached even when a cap left the counter unchanged; the same value is then written again.
    if (write) setUserDailyChallengesRecord(task, false);
}

// Copies from memory to the store and changes no counter. With all set, the task number is
// ignored.
void UserDefaultsClass::setUserDailyChallengesRecord(int task, bool all) {
    if (all) {
        ChallengeKeys::kHourlyBonuses.write(daily_.hourlyBonuses, store_);
        ChallengeKeys::kPlayedTables.write(daily_.playedTables, store_);
        ChallengeKeys::kWins.write(daily_.wins, store_);
        ChallengeKeys::kPacksBought.write(daily_.packsBought, store_);
        ChallengeKeys::kBlackjacks.write(daily_.blackjacks, store_);
        ChallengeKeys::kMilestoneCollected.write(daily_.milestoneCollected, store_);
        ChallengeKeys::kInvites.write(daily_.invites, store_);
        ChallengeKeys::kTaskList.write(daily_.taskList, store_);
        ChallengeKeys::kCoinsWon.write(daily_.coinsWon, store_);
        ChallengeKeys::kCoinsBet.write(daily_.coinsBet, store_);
        return;
    }
    switch (task) {
        case 2:
            ChallengeKeys::kPlayedTables.write(daily_.playedTables, store_);
            break;
        case 3:
            ChallengeKeys::kWins.write(daily_.wins, store_);
            break;
        case 4:
            ChallengeKeys::kInvites.write(daily_.invites, store_);
            break;
        case 7:
            ChallengeKeys::kHourlyBonuses.write(daily_.hourlyBonuses, store_);
            break;
        case 11:
            ChallengeKeys::kPacksBought.write(daily_.packsBought, store_);
            break;
        case 12:
            ChallengeKeys::kBlackjacks.write(daily_.blackjacks, store_);
            break;
        case 15:
            ChallengeKeys::kMilestoneCollected.write(daily_.milestoneCollected, store_);
            break;
        // Not a challenge task: this number selects the task list itself.
        case 26:
            ChallengeKeys::kTaskList.write(daily_.taskList, store_);
            break;
        // Three tasks share each coin total, so any of their numbers writes the same key.
        case 5:
        case 10:
        case 14:
            ChallengeKeys::kCoinsWon.write(daily_.coinsWon, store_);
            break;
        case 6:
        case 9:
        case 13:
            ChallengeKeys::kCoinsBet.write(daily_.coinsBet, store_);
            break;
        default:
            break;
    }
}

void UserDefaultsClass::writeStat(const DoubleKey& key, int value) {
    // A double holds every 32-bit int exactly, so statFromStore gets the same count back.
    key.write(static_cast<double>(value), store_);
}

void UserDefaultsClass::updateUserStatsRecord(int which) {
    struct Stat {
        int* counter;
        const DoubleKey& key;
    };
    using namespace UserDefaultsKeys;
    // The order must follow the numbers 5 to 9, because the entry is found by subtracting 5: which
    // 7 takes index 2, the blackjack wins. Each entry pairs the member to raise with the key that
    // stores it.
    const Stat stats[] = {{&gamesPlayed_, kGamesPlayed},
                          {&gamesWon_, kGamesWon},
                          {&blackjackWins_, kBlackjackWins},
                          {&doubleWins_, kDoubleWins},
                          {&insuranceWins_, kInsuranceWins}};
    // Guards the index below; other numbers are ignored without a write.
    if (which < 5 || which > 9) return;
    const Stat& stat = stats[which - 5];
    // A counter loaded at the int limit stays there rather than wrapping round to a negative count.
    if (*stat.counter < INT_MAX) ++*stat.counter;
    writeStat(stat.key, *stat.counter);
}

void UserDefaultsClass::resetUserAllStats() {
    // With nothing to clear, the store is left untouched.
    if (gamesPlayed_ == 0 && gamesWon_ == 0 && blackjackWins_ == 0 && doubleWins_ == 0 && insuranceWins_ == 0)
        return;
    gamesPlayed_ = gamesWon_ = blackjackWins_ = doubleWins_ = insuranceWins_ = 0;
    using namespace UserDefaultsKeys;
    for (const DoubleKey* key : {&kGamesPlayed, &kGamesWon, &kBlackjackWins, &kDoubleWins, &kInsuranceWins})
        writeStat(*key, 0);
}

void UserDefaultsClass::setTotalCoinsOnGame(uint64_t total) {
    // Compares with the stored mark, which reads as 0 when absent, so the first balance above zero
    // sets it. A falling balance leaves the mark alone, and an equal one neither rewrites it nor
    // tells the profile.
    if (total > getMaximumCoinsReached()) {
        if (PlayerProfile* profile = PlayerProfile::installed()) profile->setmaximum_coins_reached(total);
        UserDefaultsKeys::kMaximumCoinsReached.write(decimalText(total), store_);
    }
    UserDefaultsKeys::kTotalChips.write(decimalText(total), store_);
    // The balance's line says what is on disk: it comes once the set has committed (at the end of
    // the frame in the frame loop).
    store_->whenCommitted(
        [total] { engine::log(" setTotalCoinsOnGame %llu ", static_cast<unsigned long long>(total)); });
}

uint64_t UserDefaultsClass::getTotalCoinsOnGame() {
    std::string text = UserDefaultsKeys::kTotalChips.read(store_);
    // No balance and a balance of zero are different answers: a player who lost everything has "0"
    // stored and gets 0 here. Callers must test for kNoStoredBalance before calculating with the
    // result.
    if (text.empty()) return kNoStoredBalance;
    CoinText coins = readCoinText(text);
    if (!coins.plain) {
        // A minus sign alone counts as a negative amount and falls through to 0, while text such
        // as "abc" is treated as no balance.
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
    // Empty or unreadable text gives 0, because the reader's value starts there; unlike the
    // balance, the mark has no separate answer for absence.
    return readCoinText(UserDefaultsKeys::kMaximumCoinsReached.read(store_)).value;
}
