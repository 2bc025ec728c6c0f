#pragma once
#include <cstdint>
#include <string>

#include "engine/base/Value.h"
#include "player/PlayerProfile.h"

namespace engine {
class Node;
}

// The player profile: who the player is, what the player has done and a few counters other screens
// read. Most fields mirror a stored setting and are written as they change. On every pause and
// resume the profile goes to the Java side as one JSON record for the analytics service, which may
// answer with bonus coins (offered as arrears coins).
class AppAnalyticsHandler : public PlayerProfile {
public:
    static AppAnalyticsHandler* getInstance();
    // The profile if it exists (callers that must not create it, e.g. at exit).
    static AppAnalyticsHandler* getInstanceIfCreated();
    static void destroyInstance();

    // --- what the player did (each writes its stored key at once) ---
    // Games played +1, and the lifetime statistic.
    void updateTotalGamesPlayed();
    // Games won +1, the lifetime statistic, and the wins counted towards the next table interstitial.
    void updateTotalGamesWin();
    void updateTotalGamesLose();
    void updateBlackJackWin();
    void updateTotalBetAmount(uint64_t amount);
    void updateTotalWinAmount(uint64_t amount);
    // n below 2 counts one unfinished game, else n.
    void updateUncompleteGames(int n);
    // Table kind 1..3; another kind keeps the last table.
    void updateLastPlayTable(int kind);
    void updateNewUserStatus() override;
    // After a verified purchase: buyer, dollars spent += last price, the buyer's biasing count reset.
    void updateBuyerUserStatus();
    void updateIAPdollarSpent(float dollars);
    void updateInAppPurchaseProductId(const std::string& productId);
    void updateInAppPurchaseReceiptId(const std::string& receipt);
    void updateInAppPurchaseProductPrice(double price);
    void updateLastInAppPurchaseCoins(int coins);
    void updateDealEndTime(const std::string& text);
    void updateDealStartTime(const std::string& text);
    void updateDealReflushTime(const std::string& text);
    void updateInDealProductId(const std::string& text);
    void updateDealRewardChips(const std::string& text);
    // Moves the newly accepted request ids into the rewarded ids.
    void updateFacebookFriendsId();
    // Largest stake of one seat in one deal: raised when `stake` is larger.
    void raiseMaximumBet(uint64_t stake);
    // Largest amount one seat got back in one deal: raised when `payout` is larger.
    void raiseMaximumWin(uint64_t payout);

    // --- bridge handlers ---
    // The device description ("appVersion", "deviceName", "deviceModel", "deviceVersion", "uniqueId").
    void receiveAppAnalyticsData(engine::Node* sender, const engine::Value& params);
    // The analytics answer: "bonus_coins" from 1 to the int range become the arrears coins.
    void reciveAnalyticsRequestResponse(engine::Node* sender, const engine::Value& params);

    // The record as posted: appState true on coming back, false on going to the background.
    std::string buildAnalyticsRecord(bool appState);
    // Builds the record, logs it without the shared token and hands it to the Java side.
    void postAppAnalyticsToServer(bool appState);

    // Value tree <-> compact JSON text (non-ASCII escaped); bad text gives null.
    static std::string convertValueToString(const engine::Value& value);
    static engine::Value convertStringToValue(const std::string& text);
    static std::string convertLongToString(long value);
    // Leading decimal digits (an optional '-' first); anything else gives 0.
    static long convertStringToLong(const std::string& text);

    // --- fields other screens read ---
    // The stored buyer flag (see isBuyer()).
    bool getis_buyer() const;
    int getlogged_as() const { return loggedAs_; }
    void setlogged_as(int loggedAs) { loggedAs_ = loggedAs; }
    int getgames_won_since_advert() const { return gamesWonSinceAdvert_; }
    void setgames_won_since_advert(int count) { gamesWonSinceAdvert_ = count; }
    uint64_t getmaximum_bet_amt() const { return maximumBet_; }
    uint64_t getlast_bet_amt() const { return lastBet_; }
    void setlast_bet_amt(uint64_t amount);
    uint64_t getBJ_maximum_win() const { return maximumWin_; }
    uint64_t getmaximum_coins_reached() const { return maximumCoinsReached_; }
    void setmaximum_coins_reached(uint64_t coins) override { maximumCoinsReached_ = coins; }
    const std::string& getlast_played() const { return lastPlayed_; }
    int getuncomplete_games() const { return uncompleteGames_; }
    int gettotal_games_played() const { return gamesPlayed_; }
    float getdollars_spent() const { return dollarsSpent_; }
    double getproduct_price() const { return productPrice_; }
    int getlast_buy_coins() const { return lastBuyCoins_; }
    const std::string& getProduct_id() const { return productId_; }
    const std::string& getreceipt() const { return receipt_; }
    const std::string& gettransactionIdentifier() const { return transactionId_; }
    const std::string& getdeal_end_time() const { return dealEndTime_; }
    const std::string& getdeal_start_time() const { return dealStartTime_; }
    const std::string& getbuyer_deal_reflush_time() const { return dealReflushTime_; }
    const std::string& getdeal_product_id() const { return dealProductId_; }
    const std::string& getdeal_reward_chips() const { return dealRewardChips_; }
    bool getsound() const { return sound_; }
    void setsound(bool on);
    bool getmusic() const { return music_; }
    void setmusic(bool on);
    int getshow_Tap_HereIndex() const { return showTapHereIndex_; }
    void setshow_Tap_HereIndex(int index);
    const std::string& getunique_Id_fbFriends() const { return rewardedRequestIds_; }
    const std::string& getnewly_accepted_ids() const { return newlyAcceptedIds_; }
    void setnewly_accepted_ids(const std::string& ids) { newlyAcceptedIds_ = ids; }
    const std::string& getunique_id() const { return uniqueId_; }
    const std::string& getapp_version() const { return appVersion_; }

private:
    AppAnalyticsHandler();
    ~AppAnalyticsHandler() override;
    void loadStoredRecord();

    std::string appId_, appName_, email_;
    uint64_t coins_ = 0;
    int level_ = 0, vipPoints_ = 0, buyScreen_ = 0;
    float dollarsSpent_ = 0;
    std::string deviceName_, deviceModel_, deviceVersion_, deviceId_, facebookId_;
    int development_ = 1, deviceType_ = 2;
    std::string lastPlayed_, securityToken_;
    int blackjackWins_ = 0;
    uint64_t totalBet_ = 0, totalWon_ = 0;
    std::string pushId_;
    int newUser_ = 0, loggedAs_ = 0, gamesLost_ = 0, uncompleteGames_ = 0, gamesWonSinceAdvert_ = 0;
    int gamesWon_ = 0, gamesPlayed_ = 0;
    uint64_t maximumBet_ = 0, lastBet_ = 0, maximumCoinsReached_ = 0, maximumWin_ = 0;
    std::string uniqueId_, productId_, receipt_, transactionId_;
    double productPrice_ = 0;
    int lastBuyCoins_ = 0;
    std::string dealEndTime_, dealStartTime_, dealRewardChips_, dealProductId_, dealReflushTime_;
    bool sound_ = true, music_ = true;
    int showTapHereIndex_ = 0;
    std::string rewardedRequestIds_, newlyAcceptedIds_, appVersion_;
};
