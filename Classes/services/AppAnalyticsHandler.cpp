/*
 * Keeps the player's profile in memory beside its stored settings and turns it into the analytics
 * record. loadStoredRecord() fills the fields once, right after creation; the update methods then
 * change a field and write its key together, so both agree without a separate save step. Messages
 * from the Java side enter through the two receive handlers, which check types before they use
 * anything. postAppAnalyticsToServer() goes the other way: it builds the record from the fields,
 * the balance and the lifetime records, logs a reduced copy and hands over the full text.
 */
#include "services/AppAnalyticsHandler.h"

#include <cinttypes>
#include <climits>
#include <cstdio>

#include "common/BuildSettings.h"
#include "common/GameShutdown.h"
#include "common/StoredKeys.h"
#include "engine/base/JsonString.h"
#include "engine/base/Log.h"
#include "engine/json/Json.h"
#include "engine/storage/UserDefault.h"
#include "player/DataModel.h"
#include "player/UserDefaultsClass.h"
#include "services/JavaNativeCalls.h"
#include "services/NDKHelper.h"
#include "services/OutsideGrant.h"
#include "services/ServerData.h"
#include "services/ServiceWire.h"

using namespace engine;
using namespace AnalyticsKeys;

namespace {
AppAnalyticsHandler* g_instance = nullptr;

UserDefault* store() {
    return UserDefault::getInstance();
}

// Text that is not UTF-8 cannot be written as JSON (the writer would leave the entry out): each byte
// that does not start a valid UTF-8 sequence is written as \xNN instead, the rest as it was.
std::string escapedUtf8(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        uint32_t codePoint = 0;
        size_t length = decodeUtf8(text, i, &codePoint);
        if (length == 0) {
            char escape[8];
            // A lone byte FF becomes the four characters \xFF, which with the closing zero fit the
            // buffer. Only one byte is consumed, so the next one gets its own chance to start a
            // valid sequence.
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(text[i]));
            out += escape;
            ++i;
        } else {
            out.append(text, i, length);
            i += length;
        }
    }
    return out;
}

// Decimal text of an amount, the form readU64() reads back. The largest 64-bit value has 20
// digits, so 32 characters are enough.
std::string u64Text(uint64_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "%" PRIu64, value);
    return text;
}

// Stored amounts are decimal text; anything that is not plain digits, or too large, reads as 0.
uint64_t readU64(const TextKey& key) {
    const std::string text = key.read();
    uint64_t value = 0;
    if (text.empty()) return 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        const uint64_t digit = uint64_t(c - '0');
        // Tested before multiplying, because unsigned arithmetic would wrap silently.
        // 18446744073709551615 still passes: before its last digit, value equals (UINT64_MAX - 5)
        // / 10. With a final 6 the limit drops by one and the whole text reads as 0.
        if (value > (UINT64_MAX - digit) / 10) return 0;
        value = value * 10 + digit;
    }
    return value;
}

void storeU64(const TextKey& key, uint64_t value) {
    key.write(u64Text(value));
}

// Counters stop at the int limit instead of wrapping.
int plus(int value, int n) {
    // Subtracting from the limit keeps the test itself from overflowing; this holds for n of 0 or
    // more. At INT_MAX - 1, adding 1 gives INT_MAX, and adding 2 also stays there.
    return value > INT_MAX - n ? INT_MAX : value + n;
}

uint64_t plusU64(uint64_t value, uint64_t n) {
    return value > UINT64_MAX - n ? UINT64_MAX : value + n;
}
}  // namespace

// Creates the profile on first use. The pointer is set before the profile is installed and the
// record is loaded, so code that asks for the instance during those steps gets this object and not
// a second one. Joining GameShutdown registers destroyInstance() as the cleanup.
AppAnalyticsHandler* AppAnalyticsHandler::getInstance() {
    if (g_instance == nullptr) {
        g_instance = new AppAnalyticsHandler();
        // The records tell the profile of new players and of new highest balances from now on.
        PlayerProfile::install(g_instance);
        GameShutdown::join(GameShutdown::AppAnalyticsHandler, &AppAnalyticsHandler::destroyInstance);
        g_instance->loadStoredRecord();
    }
    return g_instance;
}

AppAnalyticsHandler* AppAnalyticsHandler::getInstanceIfCreated() {
    return g_instance;
}

// Uninstalls the profile before deleting it, so that PlayerProfile is not left with a dangling
// pointer. The comparison leaves a different profile alone if one has been installed since. A call
// without an instance does nothing harmful, and a later getInstance() would create and load a new
// one.
void AppAnalyticsHandler::destroyInstance() {
    if (g_instance != nullptr && PlayerProfile::installed() == g_instance) PlayerProfile::install(nullptr);
    delete g_instance;
    g_instance = nullptr;
}

AppAnalyticsHandler::~AppAnalyticsHandler() = default;

bool AppAnalyticsHandler::getis_buyer() const {
    return isBuyer();
}

AppAnalyticsHandler::AppAnalyticsHandler() {
    // The device description comes back later as "receiveAppAnalyticsData".
    NDKHelper::sendMessageWithParams("getAnalyticsEvents", Value());
}

// Copies the build settings and the stored keys into the fields. It runs once per instance, from
// getInstance(); a field whose key is written elsewhere afterwards keeps the value read here
// unless something refreshes it.
void AppAnalyticsHandler::loadStoredRecord() {
    BuildSettings* settings = BuildSettings::getInstance();
    appId_ = settings->getStoreAppId();
    appName_ = settings->getAppName();
    securityToken_ = settings->getSecurityToken();
    UserDefault* s = store();
    email_ = kUserEmail.read(s);
    level_ = kLevel.read(s);
    vipPoints_ = kVip.read(s);
    dollarsSpent_ = kDollarsSpent.read(s);
    buyScreen_ = kBuyScreen.read(s);
    deviceName_ = kDeviceName.read(s);
    deviceModel_ = kDeviceModel.read(s);
    deviceVersion_ = kDeviceVersion.read(s);
    deviceId_ = kDeviceUniqueId.read(s);
    facebookId_ = kFacebookId.read(s);
    lastPlayed_ = kLastPlayed.read(s);
    blackjackWins_ = kBlackjackWins.read(s);
    // The bet, win and coin amounts are 64-bit and stored as decimal text, hence readU64() here
    // and not a plain read. Damaged text starts such an amount again from 0.
    totalBet_ = readU64(kTotalBetAmount);
    totalWon_ = readU64(kTotalWinAmount);
    pushId_ = kPushRegistrationId.read(s);
    newUser_ = kNewUser.read(s);
    loggedAs_ = kLoggedAs.read(s);
    gamesLost_ = kGamesLost.read(s);
    uncompleteGames_ = kUncompleteGames.read(s);
    gamesWonSinceAdvert_ = kGamesWonSinceAdvert.read(s);
    gamesWon_ = kGamesWon.read(s);
    gamesPlayed_ = kGamesPlayed.read(s);
    maximumBet_ = readU64(kMaximumBet);
    lastBet_ = readU64(kLastBet);
    maximumCoinsReached_ = readU64(UserDefaultsKeys::kMaximumCoinsReached);
    maximumWin_ = readU64(kMaximumWin);
    uniqueId_ = kUniqueId.read(s);
    productId_ = kProductId.read(s);
    receipt_ = kReceipt.read(s);
    transactionId_ = kTransactionIdentifier.read(s);
    productPrice_ = kProductPrice.read(s);
    lastBuyCoins_ = kLastBuyCoins.read(s);
    dealEndTime_ = kDealEndTime.read(s);
    dealStartTime_ = kDealStartTime.read(s);
    dealReflushTime_ = kDealReflushTime.read(s);
    dealRewardChips_ = kDealRewardChips.read(s);
    dealProductId_ = kDealProductId.read(s);
    // Empty reward chips mean that no deal was stored yet. The default deal goes through the
    // update methods, so it reaches the store as well as the fields and the next load finds it
    // there.
    if (dealRewardChips_.empty()) {
        updateInDealProductId("3");
        updateDealRewardChips("5500000");
    }
    sound_ = kSound.read(s);
    music_ = kMusic.read(s);
    showTapHereIndex_ = kTapHereShown.read(s);
    rewardedRequestIds_ = kRewardedRequestIds.read(s);
    appVersion_ = kAppVersion.read(s);
    // This flag belongs to a single session, so loading the profile clears it in the store.
    AdvertKeys::kShownInSession.write(false, s);
    development_ = 1;
    deviceType_ = 2;
}

// Two counts advance here: this profile's own, sent as "total_games_played", and the one in
// UserDefaultsClass, sent as "Games_played" inside the custom data. Counting a game in only one
// place would make the record disagree with itself.
void AppAnalyticsHandler::updateTotalGamesPlayed() {
    gamesPlayed_ = plus(gamesPlayed_, 1);
    kGamesPlayed.write(gamesPlayed_);
    UserDefaultsClass::getInstance()->updateUserStatsRecord(5);
}

void AppAnalyticsHandler::updateTotalGamesWin() {
    gamesWon_ = plus(gamesWon_, 1);
    kGamesWon.write(gamesWon_);
    UserDefaultsClass::getInstance()->updateUserStatsRecord(6);
    gamesWonSinceAdvert_ = plus(gamesWonSinceAdvert_, 1);
}

void AppAnalyticsHandler::updateTotalGamesLose() {
    gamesLost_ = plus(gamesLost_, 1);
    kGamesLost.write(gamesLost_);
}

void AppAnalyticsHandler::updateBlackJackWin() {
    blackjackWins_ = plus(blackjackWins_, 1);
    kBlackjackWins.write(blackjackWins_);
}

void AppAnalyticsHandler::updateTotalBetAmount(uint64_t amount) {
    // The sum stops at the 64-bit limit; wrapping would turn a huge total into a small one.
    totalBet_ = plusU64(totalBet_, amount);
    storeU64(kTotalBetAmount, totalBet_);
}

void AppAnalyticsHandler::updateTotalWinAmount(uint64_t amount) {
    totalWon_ = plusU64(totalWon_, amount);
    storeU64(kTotalWinAmount, totalWon_);
}

void AppAnalyticsHandler::updateUncompleteGames(int n) {
    // 0, 1 and negative arguments each count as one game, so the counter cannot go down; 3 adds
    // three.
    uncompleteGames_ = plus(uncompleteGames_, n < 2 ? 1 : n);
    kUncompleteGames.write(uncompleteGames_);
}

void AppAnalyticsHandler::updateLastPlayTable(int kind) {
    static const char* const kNames[] = {"LOW_BET_TABLE", "MEDIUM_BET_TABLE", "NO_LIMIT_TABLE"};
    // Checked before the lookup, since kind - 1 is the index: 1 gives "LOW_BET_TABLE" and 3 gives
    // "NO_LIMIT_TABLE", while 0 or 4 would read outside the array.
    if (kind < 1 || kind > 3) return;
    lastPlayed_ = kNames[kind - 1];
    kLastPlayed.write(lastPlayed_);
}

void AppAnalyticsHandler::updateNewUserStatus() {
    newUser_ = 1;
    kNewUser.write(1);
}

// Adds the price currently held in productPrice_, so updateInAppPurchaseProductPrice() has to run
// first for the purchase concerned. Each call adds the price again, so call it once per purchase.
// The biasing count is reset both in the store and in the live ServerData, which holds its own
// copy.
void AppAnalyticsHandler::updateBuyerUserStatus() {
    kIsBuyer.write(true);
    updateIAPdollarSpent(float(productPrice_));
    ServerDataKeys::kBuyerBiasedGamesPlayed.write(0);
    ServerData::getInstance()->setbuyerBiasedGamesPlayed(0);
}

void AppAnalyticsHandler::updateIAPdollarSpent(float dollars) {
    dollarsSpent_ += dollars;
    kDollarsSpent.write(dollarsSpent_);
}

void AppAnalyticsHandler::updateInAppPurchaseProductId(const std::string& productId) {
    productId_ = productId;
    kProductId.write(productId_);
}

void AppAnalyticsHandler::updateInAppPurchaseReceiptId(const std::string& receipt) {
    receipt_ = receipt;
    kReceipt.write(receipt_);
}

void AppAnalyticsHandler::updateInAppPurchaseProductPrice(double price) {
    productPrice_ = price;
    // The field keeps the double, the store a float, so after a restart the price may differ
    // slightly in its last digits.
    kProductPrice.write(float(price));
}

void AppAnalyticsHandler::updateLastInAppPurchaseCoins(int coins) {
    lastBuyCoins_ = coins;
    kLastBuyCoins.write(coins);
}

void AppAnalyticsHandler::updateDealEndTime(const std::string& text) {
    dealEndTime_ = text;
    kDealEndTime.write(text);
}

void AppAnalyticsHandler::updateDealStartTime(const std::string& text) {
    dealStartTime_ = text;
    kDealStartTime.write(text);
}

void AppAnalyticsHandler::updateDealReflushTime(const std::string& text) {
    dealReflushTime_ = text;
    kDealReflushTime.write(text);
}

void AppAnalyticsHandler::updateInDealProductId(const std::string& text) {
    dealProductId_ = text;
    kDealProductId.write(text);
}

void AppAnalyticsHandler::updateDealRewardChips(const std::string& text) {
    dealRewardChips_ = text;
    kDealRewardChips.write(text);
}

// Marks the accepted requests as paid. Plain appending works because AcceptedInvites::rebuild()
// ends each id with a comma: "12," and "15," join to "12,15,". Clearing the new ids afterwards
// makes a second call add nothing. Read the reward before this call, as the ids count as paid from
// here on.
void AppAnalyticsHandler::updateFacebookFriendsId() {
    rewardedRequestIds_ += newlyAcceptedIds_;
    kRewardedRequestIds.write(rewardedRequestIds_);
    newlyAcceptedIds_.clear();
}

void AppAnalyticsHandler::raiseMaximumBet(uint64_t stake) {
    // An equal stake is no new record either, so the store is written only when the maximum really
    // rises.
    if (stake <= maximumBet_) return;
    maximumBet_ = stake;
    storeU64(kMaximumBet, stake);
}

void AppAnalyticsHandler::raiseMaximumWin(uint64_t payout) {
    if (payout <= maximumWin_) return;
    maximumWin_ = payout;
    storeU64(kMaximumWin, payout);
}

// Unlike the maximum, this follows each stake down as well as up.
void AppAnalyticsHandler::setlast_bet_amt(uint64_t amount) {
    lastBet_ = amount;
    storeU64(kLastBet, amount);
}

void AppAnalyticsHandler::setsound(bool on) {
    sound_ = on;
    kSound.write(on);
}

void AppAnalyticsHandler::setmusic(bool on) {
    music_ = on;
    kMusic.write(on);
}

void AppAnalyticsHandler::setshow_Tap_HereIndex(int index) {
    showTapHereIndex_ = index;
    kTapHereShown.write(index);
}

// Takes over the device description that the constructor asked for. Each member is handled on its
// own: one that is missing or not text leaves its field and stored key as they were, so a partial
// message updates only what it carries.
void AppAnalyticsHandler::receiveAppAnalyticsData(Node*, const Value& params) {
    if (params.getType() != Value::Type::MAP) {
        log("AppAnalyticsHandler: device description ignored: not a map");
        return;
    }
    const ValueMap& map = params.asValueMap();
    const struct {
        const TextKey& key;  // the message's member has the stored key's name
        std::string* field;
    } entries[] = {{kAppVersion, &appVersion_},
                   {kDeviceName, &deviceName_},
                   {kDeviceModel, &deviceModel_},
                   {kDeviceVersion, &deviceVersion_},
                   {kUniqueId, &uniqueId_}};
    for (const auto& entry : entries) {
        // The stored key's name is also the member's name in the message, so renaming a key would
        // stop its value from arriving.
        auto found = map.find(entry.key.name);
        if (found == map.end() || found->second.getType() != Value::Type::STRING) continue;
        *entry.field = found->second.asString();
        entry.key.write(*entry.field);
    }
}

// An answer without a bonus member is normal and ends quietly. A bonus has to pass OutsideGrant
// before anything is stored, because the amount comes from outside the game.
void AppAnalyticsHandler::reciveAnalyticsRequestResponse(Node*, const Value& params) {
    log("AppAnalyticsHandler:: reciveAnalyticsRequestResponse");
    if (params.getType() != Value::Type::MAP) {
        log("AppAnalyticsHandler: analytics answer ignored: not a map");
        return;
    }
    const ValueMap& map = params.asValueMap();
    auto bonus = map.find(wire::analytics::kBonusCoinsKey);
    if (bonus == map.end()) return;
    log("AppAnalyticsHandler:: reciveAnalyticsRequestResponse : %s", bonus->second.getDescription().c_str());
    uint64_t coins = 0;
    if (!OutsideGrant::isAcceptable(bonus->second, coins)) {
        // An integer 0 simply means no bonus and is not logged as refused; a 0 sent as text, for
        // example, is.
        if (bonus->second.getType() != Value::Type::INTEGER || bonus->second.asInt() != 0)
            log("AppAnalyticsHandler: refused bonus coins %s (1 to %d are accepted)",
                bonus->second.getDescription().c_str(), INT_MAX);
        return;
    }
    // The amount is not passed to setupArearsCoinsPop(), so it must be in the store before that
    // call. The cast to int loses nothing, as accepted amounts end at INT_MAX.
    UserDefaultsKeys::kArrearsCoins.write(int(coins));
    DataModel::sharedDataModel()->setupArearsCoinsPop(nullptr);
}

// Refreshes the balance, gathers the fields into a map and writes it as JSON. Besides returning
// the text it updates coins_ and fills in missing ids, so it is not a pure read.
std::string AppAnalyticsHandler::buildAnalyticsRecord(bool appState) {
    coins_ = DataModel::sharedDataModel()->getUserTotalAmount();
    level_ = 0;
    // These ids may reach the store after the profile was loaded. An empty field is therefore read
    // again, while one that has a value is kept.
    if (uniqueId_.empty()) uniqueId_ = kUniqueId.read();
    if (deviceId_.empty()) deviceId_ = kDeviceUniqueId.read();
    if (pushId_.empty()) pushId_ = kPushRegistrationId.read();

    UserDefaultsClass* records = UserDefaultsClass::getInstance();
    // Written to text of its own further down, so "custom_data" arrives as a string that contains
    // JSON and the receiver has to parse it a second time.
    ValueMap custom{
        {"blackJack_count", blackjackWins_},       {"Games_played", records->getGamesPlayed()},
        {"Games_wins", records->getGamesWon()},    {"blackJack_wins", records->getBlackjackWins()},
        {"double_wins", records->getDoubleWins()}, {"insurance_wins", records->getInsuranceWins()},
        {"split_games", kSplitGames.read()}};

    // The 64-bit amounts go out as text: a JSON reader that keeps numbers as doubles would lose
    // digits above 2^53.
    ValueMap record{{"app_id", appId_},
                    {"app_name", appName_},
                    {"email_id", email_},
                    {"coins", u64Text(coins_)},
                    {"level", level_},
                    {"vip_points", vipPoints_},
                    {"dollars_spent", dollarsSpent_},
                    {"buy_screen", buyScreen_},
                    {"device_name", deviceName_},
                    {"device_model", deviceModel_},
                    {"device_version", deviceVersion_},
                    {"device_uid", deviceId_},
                    {"facebook_id", facebookId_},
                    {"development", development_},
                    {"device_type", deviceType_},
                    {"last_played_theme", lastPlayed_},
                    {"security_token", securityToken_},
                    {"custom_data", json::write(Value(std::move(custom)))},
                    {"total_bet_amount", u64Text(totalBet_)},
                    {"total_win_amount", u64Text(totalWon_)},
                    {"gcm_id", pushId_},
                    {"new_user", newUser_},
                    {"logged_as", loggedAs_},
                    {"total_games_loose", gamesLost_},
                    {"uncomplete_games", uncompleteGames_},
                    {"total_games_win", gamesWon_},
                    {"total_games_played", gamesPlayed_},
                    {"max_bet_placed", u64Text(maximumBet_)},
                    {"last_bet_placed", u64Text(lastBet_)},
                    {"maximum_coins_reached", u64Text(maximumCoinsReached_)},
                    {"maximum_win", u64Text(maximumWin_)},
                    {"unique_id", uniqueId_},
                    {"app_version", appVersion_},
                    {"app_state", appState ? "1" : "0"}};
    // The ids and names come from the device and the store as they were written there; one that is
    // not UTF-8 would silently drop out of the record. It is sent escaped, and the log says so.
    for (auto& [key, value] : record) {
        // Text that is already valid passes unchanged, as do the numbers. Only values are replaced
        // during the loop, never keys, so the iteration stays valid.
        if (value.getType() != Value::Type::STRING || isValidUtf8(value.asString())) continue;
        const std::string escaped = escapedUtf8(value.asString());
        // The token's bytes stay out of the log even in escaped form; for other members the
        // escaped text is logged.
        if (key == "security_token") {
            log("AppAnalyticsHandler: the security token is not UTF-8; sent with its bytes escaped");
        } else {
            log("AppAnalyticsHandler: \"%s\" is not UTF-8; sent with its bytes escaped as %s", key.c_str(),
                escaped.c_str());
        }
        value = Value(escaped);
    }
    return json::write(Value(std::move(record)), true);
}

// The posted text is built once and passed on unchanged. The log copy is parsed back from that
// same text, so apart from the token it shows what was sent, and erasing the token there does not
// touch the posted record.
void AppAnalyticsHandler::postAppAnalyticsToServer(bool appState) {
    const std::string text = buildAnalyticsRecord(appState);
    // The logged copy leaves the shared token out altogether.
    Value logged = convertStringToValue(text);
    logged.asValueMap().erase("security_token");
    log("paramters of Analytic %s ", json::write(logged, true).c_str());
    JavaNativeCalls::postAnalyticsData(text);
}

std::string AppAnalyticsHandler::convertValueToString(const Value& value) {
    return json::write(value, true);
}

Value AppAnalyticsHandler::convertStringToValue(const std::string& text) {
    Value value;
    // Returns a new null value on failure, so nothing that parsing may have left in the tree
    // reaches the caller.
    if (!json::parse(text, value)) return Value();
    return value;
}

std::string AppAnalyticsHandler::convertLongToString(long value) {
    return std::to_string(value);
}

// Reads digits up to the first other character: "-12ab" gives -12, while "ab", "+5" and "-" give
// 0. Leading spaces are not skipped.
long AppAnalyticsHandler::convertStringToLong(const std::string& text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        // Text beyond the range of long gives the nearest limit instead of overflowing, which
        // would be undefined for a signed type. The digits are gathered as a positive number, so
        // the sign only decides which limit is returned.
        if (value > (LONG_MAX - digit) / 10) return negative ? LONG_MIN : LONG_MAX;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}
