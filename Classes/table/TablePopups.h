#pragma once
#include <cstdint>

class GameScene;
class TableBalancePanel;
class TableHud;

// What opens over the table: the coin store (one at a time), the settings, the limited-time deal's
// popup with its timer on the HUD, the interstitial advertisement and the offer made after a deal.
// Each popup but the advertisement turns the table's back key off while it is open.
class TablePopups {
public:
    TablePopups(GameScene& table, TableHud& hud, TableBalancePanel& balancePanel)
        : table_(table), hud_(hud), balancePanel_(balancePanel) {}

    // Opens the coin store of that kind (BuyPageTags); nothing while it is open.
    void openBuyCoinsLayer(int kind);
    bool isStoreOpen() const { return storeOpen_; }
    // The store closed: the deal popup may follow (once per preparation of the deal).
    void checkInAppPuchaseCoin(bool checkDeal);
    void openSettingMenuLayer();
    // Adds the deal popup when it may show (forced by the deal button) and starts the timer.
    bool showDealPopup(bool force);
    void startDealTimer();
    // The deal timer's 1 s refresh: the countdown while a deal runs, hidden (and stopped) after.
    void updateDeal();
    // Asks for an interstitial advertisement.
    void setupBribePopup();
    // Counts the balance label up by amount and, 1 s later, makes the after-deal offer.
    void setUpforByMoreCreditPop(uint64_t amount);
    // The success popup of a purchase was closed: the balance label turns green.
    void purchaseSuccessClosed();

private:
    // The store's "buy more credits" offer after a deal that paid little, or else an advertisement.
    void afterDealOffer(uint64_t payout);

    GameScene& table_;
    TableHud& hud_;
    TableBalancePanel& balancePanel_;
    bool storeOpen_ = false;
};
