#pragma once
#include <string>

namespace engine {
class UserDefault;
}

// Every key the game keeps in the stored settings, one table per record holder. A key carries its
// stored type and the value a read yields when the key is absent; the key text and the type are
// the stored file's format, so they never change once a game has shipped. Reads and writes go to
// the given store, or to the engine's store when none is given.
struct IntKey {
    const char* name;
    int fallback;
    int read(engine::UserDefault* store = nullptr) const;
    void write(int value, engine::UserDefault* store = nullptr) const;
};

struct BoolKey {
    const char* name;
    bool fallback;
    bool read(engine::UserDefault* store = nullptr) const;
    void write(bool value, engine::UserDefault* store = nullptr) const;
};

struct FloatKey {
    const char* name;
    float fallback;
    float read(engine::UserDefault* store = nullptr) const;
    void write(float value, engine::UserDefault* store = nullptr) const;
};

struct DoubleKey {
    const char* name;
    double fallback;
    double read(engine::UserDefault* store = nullptr) const;
    void write(double value, engine::UserDefault* store = nullptr) const;
};

// Text; coin amounts and epoch seconds are kept as decimal text under text keys.
struct TextKey {
    const char* name;
    const char* fallback;
    std::string read(engine::UserDefault* store = nullptr) const;
    void write(const std::string& value, engine::UserDefault* store = nullptr) const;
};

// A byte blob (an absent key reads as no bytes).
struct BytesKey {
    const char* name;
};

// The player's core records (UserDefaultsClass): the balance, its high-water mark, the coins the
// analytics service granted and the lifetime statistics (doubles holding whole numbers).
namespace UserDefaultsKeys {
// Empty text: no balance was ever stored (a new player).
inline constexpr TextKey kTotalChips{"total_chips", ""};
inline constexpr TextKey kMaximumCoinsReached{"maximum_coins_reached", ""};
inline constexpr IntKey kArrearsCoins{"arear_coins", 0};
inline constexpr DoubleKey kGamesPlayed{"i_games_played", 0.0};
inline constexpr DoubleKey kGamesWon{"i_games_win", 0.0};
inline constexpr DoubleKey kBlackjackWins{"i_bj_wins", 0.0};
inline constexpr DoubleKey kDoubleWins{"i_double_wins", 0.0};
inline constexpr DoubleKey kInsuranceWins{"i_insurance_wins", 0.0};
}  // namespace UserDefaultsKeys

// The day's challenge records (UserDefaultsClass keeps them, the challenge screens read them).
namespace ChallengeKeys {
// "#%d," per task in the order chosen.
inline constexpr TextKey kTaskList{"daily_Chanllenge_Points", ""};
// "%d," per table kind played today.
inline constexpr TextKey kPlayedTables{"played_tables", ""};
inline constexpr IntKey kWins{"Winning_Score_MilestoneOne", 0};
inline constexpr IntKey kInvites{"invite_Friends_ViaFb", 0};
inline constexpr IntKey kHourlyBonuses{"collect_hourly_bonus", 0};
inline constexpr IntKey kPacksBought{"buy_Pack_InApp", 0};
inline constexpr IntKey kBlackjacks{"Winning_BJ_score", 0};
inline constexpr IntKey kCoinsWon{"Winning_Coins", 0};
inline constexpr IntKey kCoinsBet{"total_Bet_Placed", 0};
inline constexpr IntKey kMilestoneCollected{"collect_coins_milestone", 0};
}  // namespace ChallengeKeys

// The bonus clocks (BonusTimer): epoch seconds as "%ld" text.
namespace BonusTimerKeys {
inline constexpr TextKey kHourlyBonusStart{"bonus_hour", "0"};
inline constexpr TextKey kDailyBonusStart{"bonus_day", "0"};
inline constexpr TextKey kChallengeDayStart{"daily_challenge_time", "0"};
// -1: the daily bonus never started; 1 afterwards.
inline constexpr IntKey kBonusStarted{"bonusX", -1};
}  // namespace BonusTimerKeys

// The player profile and analytics record (AppAnalyticsHandler), the launch count and what the
// Java side writes about the device and the player.
namespace AnalyticsKeys {
inline constexpr DoubleKey kSessionCount{"session_count", 0.0};
inline constexpr IntKey kNewUser{"newUser", 0};
inline constexpr BoolKey kIsBuyer{"is_buyer", false};
inline constexpr TextKey kAppVersion{"appVersion", ""};
inline constexpr TextKey kDeviceName{"deviceName", ""};
inline constexpr TextKey kDeviceModel{"deviceModel", ""};
inline constexpr TextKey kDeviceVersion{"deviceVersion", ""};
inline constexpr TextKey kUniqueId{"uniqueId", ""};
inline constexpr TextKey kUserEmail{"userEmail", ""};
inline constexpr TextKey kFacebookId{"facebookID", ""};
inline constexpr TextKey kDeviceUniqueId{"device_unique_id", ""};
inline constexpr TextKey kPushRegistrationId{"gcm_registration_id", ""};
inline constexpr IntKey kLevel{"level", 0};
inline constexpr IntKey kVip{"vip", 0};
inline constexpr IntKey kBuyScreen{"buyScreen", 0};
inline constexpr IntKey kLoggedAs{"loggedas", 0};
// "LOW_BET_TABLE", "MEDIUM_BET_TABLE" or "NO_LIMIT_TABLE".
inline constexpr TextKey kLastPlayed{"last_played", ""};
// The lifetime count of blackjack wins (the name is the stored one).
inline constexpr IntKey kBlackjackWins{"maximum_win", 0};
// Lifetime coins, "%llu" text.
inline constexpr TextKey kTotalBetAmount{"total_bet_amount", ""};
inline constexpr TextKey kTotalWinAmount{"total_win_amount", ""};
inline constexpr IntKey kGamesPlayed{"total_games_played", 0};
inline constexpr IntKey kGamesWon{"total_games_win", 0};
inline constexpr IntKey kGamesLost{"total_games_loose", 0};
inline constexpr IntKey kUncompleteGames{"uncomplete_games", 0};
inline constexpr IntKey kSplitGames{"Split_game_count", 0};
// Decimal text: the largest stake of one seat in one deal, the last bet, the largest payout.
inline constexpr TextKey kMaximumBet{"maximum_bet_amt", ""};
inline constexpr TextKey kLastBet{"last_bet_amt", ""};
inline constexpr TextKey kMaximumWin{"BJ_maximum_win", ""};
inline constexpr IntKey kLastBuyCoins{"last_buy_coins", 0};
inline constexpr FloatKey kProductPrice{"product_price", 0.0f};
inline constexpr FloatKey kDollarsSpent{"dollars_spent", 0.0f};
inline constexpr TextKey kProductId{"Product_id", ""};
inline constexpr TextKey kReceipt{"receipt", ""};
inline constexpr TextKey kTransactionIdentifier{"transactionIdentifier", ""};
inline constexpr TextKey kDealProductId{"deal_product_id", ""};
inline constexpr TextKey kDealRewardChips{"deal_reward_chips", ""};
inline constexpr TextKey kDealStartTime{"deal_start_time", ""};
inline constexpr TextKey kDealEndTime{"deal_end_time", ""};
inline constexpr TextKey kDealReflushTime{"buyer_deal_reflush_time", ""};
// Facebook request ids already rewarded, each followed by ",".
inline constexpr TextKey kRewardedRequestIds{"unique_Id_fbFriends", ""};
// Facebook request ids the Java side keeps; only these count as accepted.
inline constexpr TextKey kRequestedIds{"previous_RequestIds", ""};
inline constexpr IntKey kTapHereShown{"show_Tap_HereIndex", 0};
inline constexpr BoolKey kSound{"sound", true};
inline constexpr BoolKey kMusic{"music", true};
// Wins counted towards the next table interstitial; only its reset to 0 is stored.
inline constexpr IntKey kGamesWonSinceAdvert{"no_games_show_advert", 0};
}  // namespace AnalyticsKeys

// The server configuration's biasing counters and budgets (ServerData).
namespace ServerDataKeys {
inline constexpr IntKey kBiasedGamesPlayed{"total_played_biasing_games", 0};
// Biased deals since the last reset; set to 0 when the player becomes a buyer.
inline constexpr IntKey kBuyerBiasedGamesPlayed{"total_played_biasing_games_copy", 0};
inline constexpr IntKey kLoyalBiasedGamesPlayed{"total_played_biasing_games_loyal_user", 0};
inline constexpr IntKey kBuyerBiasingBudget{"buyer_biasing_games", 0};
inline constexpr IntKey kLoyalBiasingBudget{"loyal_user_biasing_game", 0};
}  // namespace ServerDataKeys

// Interstitials and rating (NDKManager, ZRVChartBoostHandler, AndroidAppRater) and the scene on
// screen.
namespace AdvertKeys {
// Source of the interstitial last requested: 0 none, 1 the ad-network plug-in, 2 the Java side.
inline constexpr IntKey kSource{"advertisement", 0};
inline constexpr BoolKey kShownInSession{"adv_shown_in_session", false};
inline constexpr BoolKey kOnScreen{"adv_on_screen", false};
inline constexpr IntKey kShownCount{"ads_flush_count", 0};
inline constexpr IntKey kRaterUseCount{"kAppiraterUseCount", 0};
inline constexpr IntKey kRateStars{"android_app_rate_stars", -1};
// Set to 5 once the player rates.
inline constexpr IntKey kRateClosedCount{"android_close_rating", 0};
// 10002 table selection, 10003 table.
inline constexpr IntKey kCurrentScene{"current_scene_code", 0};
}  // namespace AdvertKeys

// What the store of the Java side leaves for a purchase's receipt check, and the deal offer's
// downloaded background.
namespace PurchaseKeys {
inline constexpr TextKey kAppStoreType{"app_store_type", ""};
inline constexpr TextKey kUserId{"user_id", ""};
inline constexpr TextKey kTransactionId{"transaction_id", ""};
inline constexpr TextKey kSignature{"signature", ""};
inline constexpr BytesKey kDealBackground{"deal_background"};
}  // namespace PurchaseKeys

// The hand history (DealHistory): the last deals, one JSON line each, in slots "deal_history_0" ..
// "deal_history_99" (a deal goes to the slot of its sequence number modulo the slot count), and the
// deal in play while it is dealt.
namespace HistoryKeys {
inline constexpr int kSlotCount = 100;
inline constexpr const char* kSlotPrefix = "deal_history_";
inline constexpr TextKey kOpenDeal{"deal_history_open", ""};
}  // namespace HistoryKeys

// The coach's notes at the table (off until the player turns them on in the settings).
namespace CoachKeys {
inline constexpr BoolKey kCoachOn{"coach_on", false};
}  // namespace CoachKeys

// The player has bought coins ("is_buyer"), as stored.
bool isBuyer();
