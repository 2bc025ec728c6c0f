#pragma once
#include <cstdint>
#include <string>

// Holder of the player's coin balance and of what several screens share: the selected table kind,
// its chip denominations and images, grouped number text and the reward popups over any scene.
// Every balance change goes through updateUserTotalAmount, which stores the new balance at once.
class DataModel {
public:
    // Modes of updateUserTotalAmount.
    static constexpr int kAddAmount = 3;
    static constexpr int kSubtractAmount = 4;
    static constexpr uint64_t kNewPlayerCoins = 5000;
    // The all-ones value means "no balance stored" to the records, so credits stop one below it.
    static constexpr uint64_t kMaxBalance = UINT64_MAX - 1;

    static DataModel* sharedDataModel();
    static void destroyInstance();

    // Loads the balance (a new player gets 5000, stored at once) and proposes a table.
    void initiateVariables();

    // Mode 3 adds, mode 4 subtracts, any other mode changes nothing; the balance is stored in
    // every case. A debit larger than the balance is refused and a credit stops at kMaxBalance;
    // returns false when the balance could not change as asked.
    bool updateUserTotalAmount(uint64_t amount, int mode);

    // 3 from 5000 coins, 2 from 1001, else 1; stored in selectedTable and returned.
    int tableSelectAccToAmount();
    // Value of chip 1..4 at the selected table (1 for another index, 0 at an unknown table).
    int getChipTag(int index);
    std::string getImageOfChip(int index);
    std::string getTapImageOfChip(int index);

    // Decimal text with a comma before every group of three digits: 1234567 -> "1,234,567".
    static std::string getNumString(uint64_t amount);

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
    ~DataModel();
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
