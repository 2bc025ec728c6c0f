#pragma once
#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/nodes/LayerColor.h"
#include "player/BalanceChange.h"

namespace engine {
class Node;
}

// Holder of the player's coin balance and of what several screens share: the selected table kind,
// its chip denominations and images, grouped number text and the reward popups over any scene.
// Every balance change goes through updateUserTotalAmount, which stores the new balance at once,
// logs its reason and announces it to the screens (kBalanceChangedEvent).
// It is a layer only so that its popups' buttons have a target; it is never shown itself.
class DataModel : public engine::LayerColor {
public:
    // Overlays and buttons of the shared popups.
    static constexpr int kMileStonePopupTag = 2334;
    static constexpr int kArearsPopupTag = 2335;
    static constexpr int kCollectButtonTag = 207;
    static constexpr int kThanksButtonTag = 208;
    static constexpr int kPurchaseLoaderTag = 10004;
    static constexpr int kPurchaseSuccessTag = 10005;
    static constexpr int kLobbyTag = 10001;
    static constexpr int kTableTag = 10003;

    // Modes of updateUserTotalAmount.
    static constexpr int kAddAmount = 3;
    static constexpr int kSubtractAmount = 4;
    static constexpr uint64_t kNewPlayerCoins = 5000;
    // The all-ones value means "no balance stored" to the records, so credits stop one below it.
    static constexpr uint64_t kMaxBalance = UINT64_MAX - 1;
    // The engine custom event announced after every change of the balance; its user data is a
    // const BalanceChange*. Screens listen for it instead of being found by the records.
    static constexpr const char* kBalanceChangedEvent = "balance_changed";

    static DataModel* sharedDataModel();
    static void destroyInstance();

    // Loads the balance (a new player gets 5000, stored at once) and proposes a table.
    void initiateVariables();

    // Mode 3 adds, mode 4 subtracts, any other mode changes nothing; the balance is stored in
    // every case, and the stored line " setTotalCoinsOnGame N " is followed by the line
    // " balanceReason N REASON ". A debit larger than the balance is refused and a credit stops at
    // kMaxBalance; returns false when the balance could not change as asked. A balance that moved
    // is announced (kBalanceChangedEvent) after it was stored.
    bool updateUserTotalAmount(uint64_t amount, int mode, BalanceReason reason);

    // 3 from 5000 coins, 2 from 1001, else 1; stored in selectedTable and returned.
    int tableSelectAccToAmount();
    // Value of chip 1..4 at the selected table (1 for another index, 0 at an unknown table).
    int getChipTag(int index);
    std::string getImageOfChip(int index);
    std::string getTapImageOfChip(int index);

    // Decimal text with a comma before every group of three digits: 1234567 -> "1,234,567".
    static std::string getNumString(uint64_t amount);

    // Share of today's tasks completed: 1 from a third, 2 from two thirds, 3 when all are done.
    int getMileStoneLevel();
    // Prize of a milestone level (1..3) for a buyer or another player; 0 for another level.
    static int getMileStonePrizeForLevel(int level, bool buyer);
    // Opens the milestone popup when today's progress reached a level whose prize was not yet
    // collected today. False when nothing is to be paid or a milestone popup is already open.
    bool isMileStoneAchived();
    // The milestone popup (tag 2334) on the running scene; nothing when one is open already.
    void setMileStoneAchivedPopUp(int level);
    // The arrears-coins popup (tag 2335) on parent, or on the running scene for nullptr.
    void setupArearsCoinsPop(engine::Node* parent);
    // A loader on parent (z 100) at position, or centred low when position.x is not positive.
    // The caller removes the returned layer when done.
    engine::Node* setupLoaderOnScreen(engine::Node* parent, const engine::Vec2& position);
    // Splash artwork with a turning loader on parent (z 100); returns the layer.
    engine::Node* showSplashScreen(engine::Node* parent);
    // Makes node modal: it claims and swallows every touch.
    static void setTouchSwallowing(engine::Node* node);
    // True while a shared popup (milestone, arrears, purchase loader or success) is open on the
    // running scene or on a layer of it, so the back key must do nothing else.
    static bool onKeyReleasedBtnHandleWithPops();
    // Collect (207) on the milestone popup, thanks (208) on the arrears popup.
    void menuCB(engine::Ref* sender);

    uint64_t getUserTotalAmount() const { return userTotalAmount_; }
    int getSelectedTable() const { return selectedTable_; }
    void setSelectedTable(int table) { selectedTable_ = table; }
    int getSelectedChipValue() const { return selectedChipValue_; }
    void setSelectedChipValue(int value) { selectedChipValue_ = value; }
    int getBuyOfferShownCount() const { return buyOfferShownCount_; }
    void setBuyOfferShownCount(int count) { buyOfferShownCount_ = count; }
    int getDealBlackjackCount() const { return dealBlackjackCount_; }
    void setDealBlackjackCount(int count) { dealBlackjackCount_ = count; }
    bool getMaxChipBetPlaced() const { return maxChipBetPlaced_; }
    void setMaxChipBetPlaced(bool placed) { maxChipBetPlaced_ = placed; }
    int getMileStonePrize() const { return mileStonePrize_; }
    void setMileStonePrize(int prize) { mileStonePrize_ = prize; }
    bool getRatingPopupShown() const { return ratingPopupShown_; }
    void setRatingPopupShown(bool shown) { ratingPopupShown_ = shown; }

private:
    DataModel();
    ~DataModel() override;
    void closePopup(engine::Node* sender, int popupTag);
    void announceBalance(const BalanceChange& change);
    DataModel(const DataModel&) = delete;
    DataModel& operator=(const DataModel&) = delete;

    uint64_t userTotalAmount_ = 0;
    int selectedTable_ = 0;
    int selectedChipValue_ = 0;
    int buyOfferShownCount_ = 0;
    int dealBlackjackCount_ = 0;
    bool maxChipBetPlaced_ = false;
    int mileStonePrize_ = 0;
    bool ratingPopupShown_ = false;
};
