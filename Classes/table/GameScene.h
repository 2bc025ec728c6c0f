#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commerce/BlackjackMarket.h"
#include "commerce/BuyPageTags.h"
#include "commerce/IAPHandler.h"
#include "commerce/ZRVDeal.h"
#include "common/BackKeyScreen.h"
#include "engine/base/Geometry.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"
#include "table/DealObserver.h"
#include "table/HintAdvisor.h"
#include "table/TableActionButtons.h"
#include "table/TableBalancePanel.h"
#include "table/TableButtons.h"
#include "table/TableChipSet.h"
#include "table/TableControls.h"
#include "table/TableDealRecord.h"
#include "table/TableFurniture.h"
#include "table/TableHost.h"
#include "table/TableHud.h"
#include "table/TableInsurance.h"
#include "table/TableLeaving.h"
#include "table/TablePopups.h"
#include "table/TableView.h"

namespace engine {
class EventListenerTouchOneByOne;
class Label;
class Menu;
class MenuItem;
class Ref;
class Scene;
}  // namespace engine
class BlackJackChip;
class BlackJackUserHand;
class Card;
class CardoriaKey;
class DealerHand;
class Deck;
class TableExtras;
class UserHand;

// The blackjack table: one dealer against three seats the player may all stake on. It builds the
// felt and its furniture, takes the stakes, deals, runs the insurance offer, the players' turns
// and the dealer's turn, settles, counts the balance up and clears the table for the next deal.
// Seats and dealer animate their cards and chips and hand control back through continuations.
// The scene and this layer both carry tag 10003.
//
// Seats are numbered 0 (the player's right), 1 (centre), 2 (left); index 3 means the dealer.
// Every action button runs its handler 0.3 s after the tap; a handler whose button was hidden in
// the meantime, or that arrives while another action's cards are still flying, does nothing.
// act() is that handler: the tap reaches it after its 0.3 s, and keys, benchmarks and a coach
// call it directly. view() is what a player sees; DealObservers hear every step of every deal.
class GameScene : public engine::Layer,
                  public TableHost,
                  public BackKeyScreen,
                  public StoreClosingListener,
                  public PurchaseScreen,
                  public DealButtonHost {
public:
    static constexpr int kTag = 10003;
    static constexpr int kSeatCount = 3;
    static constexpr int kDealerIndex = 3;
    // HUD buttons (their own menus; the tags overlap the action buttons').
    static constexpr int kBuyChipsTag = 8;
    static constexpr int kDealTimerTag = TableHud::kDealTimerTag;
    static constexpr int kMenuButtonTag = TableHud::kMenuButtonTag;
    static constexpr int kSideHomeTag = TableHud::kSideHomeTag;
    static constexpr int kSideChangeTableTag = TableHud::kSideChangeTableTag;
    static constexpr int kSideSettingsTag = TableHud::kSideSettingsTag;
    static constexpr int kSideHistoryTag = TableHud::kSideHistoryTag;
    // Store kinds the table opens (the coin store's own list).
    static constexpr int kStoreNotEnoughCoins = buyPageOutOfCredit;
    static constexpr int kStoreBuyMoreCredits = buyPageBuyMoreCredit;
    static constexpr int kStoreBuyChips = buyPageFullStore;

    static constexpr const char* kNoStakeNote = "Touch a bet circle\n& place your bet!";
    static constexpr const char* kNoBalanceNote = "You don't have\nenough balance!";

    // Where a deal stands; what the buttons shown lead to.
    enum class Phase { Betting, Dealing, Insurance, PlayerTurns, DealerTurn, Settled, Clearing };
    // What act() did with a button.
    enum class ActResult {
        Acted,       // the button's handler ran
        Hidden,      // the button is not shown: nothing changed
        Busy,        // an action's cards are still flying: nothing changed
        NotAButton,  // the tag is none of the fifteen action buttons: nothing changed
    };

    static engine::Scene* createScene();
    static GameScene* create();
    bool init() override;

    // --- TableHost: what the seats, the dealer and the chips call ---
    // Deals one card of the initial deal: pass 0 the first cards, pass 1 the second; seat 3 is the dealer.
    void showCardsOnTable(int seatIndex, int pass) override;
    // Opens the coin store of that kind (BuyPageTags: 157 not enough coins, 158 offer, 159 buy chips);
    // nothing while it is open.
    void openBuyCoinsLayer(int kind) override { popups_.openBuyCoinsLayer(kind); }
    void chipMovingCheckBetCirclePosition(const engine::Vec2& location) override {
        TableChipSet::hover(location, seats_);
    }
    void chipSetMenuItemCallBack(BlackJackChip* chip, const engine::Vec2& location) override;
    Deck* getTableDeck() override { return shoe_.get(); }
    engine::Node* getShoeSprite() override { return furniture_.shoeSprite; }
    void dealerCardDrawn(Card* card) override { record_.cardDealt(kDealerIndex, 0, card, true); }

    // --- one entry for every table action, the view, the deal record ---
    // Does what a tap on the action button of that tag does once its 0.3 s are over: one handler
    // per tap, and only for a button shown while no action runs. Taps still waiting on any action
    // button are spent with an action that runs.
    ActResult act(int tag);
    // The table as a player sees it now.
    TableView view() const { return TableView::of(*this); }
    // Observers are not owned; remove one before it goes. Both may be called at any time, also
    // from inside an observer's call.
    void addDealObserver(DealObserver* observer) { record_.addObserver(observer); }
    void removeDealObserver(DealObserver* observer) { record_.removeObserver(observer); }

    // --- deal flow ---
    void showAllHandStatus();
    bool checkNextUserHandIsBlackJack();
    void showDoubleAndSplitBtnAccToHand(int seatIndex, bool checkSplit);
    // Closes the hand under the arrow and hands the turn on; the dealer plays after the last hand.
    void clickOnStandBtn();
    // Shrinks and gathers the hands when a split was played or a hand holds more than six cards,
    // then runs the continuation.
    void manageAllHandToastAndPosition(const std::function<void()>& continuation);
    // Sweeps every card and chip into the collector, then runs the continuation once.
    void loadNewStateOfGame(const std::function<void()>& continuation);
    void resetPositionOfCardAfterPlayedGame();
    void setPositionOfArrow(const engine::Vec2& position) { furniture_.pointArrowAt(position, seats_); }

    // --- the fifteen action buttons ---
    void showPlayingMenuItem(int tag) { buttons_.setShown(tag, true); }
    void hideMenuItemWithIndex(int tag) { buttons_.setShown(tag, false); }
    bool getPlayingMenuItemVisible(int tag) const { return buttons_.isShown(tag); }
    std::vector<int> getShownActionButtons() const { return buttons_.shownTags(); }
    void hideplayingMenuItems(bool unused) { buttons_.hideAll(); }
    void showMenuItemAfterAddBetOnBoard(int set, bool hideMode) { buttons_.apply(set, hideMode); }
    // The action button of that tag, from the action menu only; nullptr for another tag.
    CardoriaKey* getActionButton(int tag) const { return buttons_.key(tag); }
    // The shared handler of every action button: spends the taps waiting, then act(its tag).
    void menuItemTapCallBack(engine::Ref* sender);

    // --- betting ---
    void allChipSetIconStatus(bool visible) { chipSet_.setShown(visible); }
    void clickOnDealBtn(bool playSound);
    void clickOnclearDealBtn();
    void clickOnRepeatDealBtn();
    void clickOnRebetDoubleBtn();
    void clickOnNewGameBtn();

    // --- player actions ---
    void clickOnHitBtn();
    void clickOnDoublingDownBtn();
    void clickOnSplitBtn();
    void clickOnSurrenderBtn();
    // 1 insure, 2 decline, 3 even money; true when the insurance offer is over.
    bool clickOnInsuranceBtn(int type) { return insurance_.clickOnInsuranceBtn(type); }
    // Ends the insurance offer for every seat that has not answered.
    void declineAllInsurance();
    void endInsuranceOffer();
    // The player stands on the hand under the arrow (told to the record), then clickOnStandBtn.
    void standByPlayer();
    // The hint for the hand under the arrow.
    void hintForCurrentHand();
    void clickOnHintHelpBtn(int total);
    void showHintSignAnimation(int tag) { buttons_.showHint(tag); }

    // --- settlement and the balance label ---
    void coinsIncrementAnimation(uint64_t amount) { balancePanel_.countUp(amount); }
    void updateWinCoin(float dt) { balancePanel_.tick(); }
    void updateUserCurrentCoins(float dt) { balancePanel_.refresh(); }

    // --- HUD, side menu and leaving the table ---
    void menuCloseCallback(engine::Ref* sender) { controls_.menuCloseCallback(sender); }
    void openSettingMenuLayer() { popups_.openSettingMenuLayer(); }
    // Called when the store closes: the deal popup may follow (once per preparation of the deal).
    void checkInAppPuchaseCoin(bool checkDeal) override { popups_.checkInAppPuchaseCoin(checkDeal); }
    // The deal timer's 1 s refresh: the countdown while a deal runs, hidden (and stopped) after.
    void updateDeal(float dt) { popups_.updateDeal(); }
    engine::Node* getDealButton() const override;
    // The success popup of a purchase was closed: the balance label turns green.
    void purchaseSuccessClosed() override { popups_.purchaseSuccessClosed(); }
    // Asks for an interstitial advertisement.
    void setupBribePopup() { popups_.setupBribePopup(); }
    // Refunds the stakes standing on circles that were never dealt (once) and counts the hands
    // left without a result; returns the refund. The observers hear of the interruption (why)
    // when a deal was in play or stakes went back.
    // Does nothing once the table has closed its accounts on the way out (home, change table, back key).
    uint64_t collectCurrentTimeTableAmount(
        DealObserver::Interruption why = DealObserver::Interruption::Exit) {
        return leaving_.collect(why);
    }
    // Popups turn the back key off while they are open and on again when they close.
    void setKeyBackEnable(bool enabled) override { controls_.setKeyBackEnable(enabled); }
    void hideSideMenuBtn() { hud_.hideSideMenu(); }
    void onKeyReleased(int keyCode) { controls_.onKeyReleased(keyCode); }

    // --- what tests, benchmarks and players look at ---
    Phase getPhase() const { return phase_; }
    BlackJackUserHand* getSeat(int index) const {
        return index >= 0 && index < kSeatCount ? seats_[index] : nullptr;
    }
    DealerHand* getDealer() const { return dealer_; }
    engine::Label* getBalanceLabel() const { return balancePanel_.label(); }
    engine::Sprite* getArrow() const { return furniture_.arrow; }
    engine::Sprite* getHintGlow() const { return buttons_.hintGlow(); }
    const std::vector<BlackJackChip*>& getChipSet() const { return chipSet_.chips(); }
    engine::Node* getSideMenuPanel() const { return hud_.sideMenuPanel(); }
    bool isSideMenuOpen() const { return hud_.isSideMenuOpen(); }
    bool isStoreOpen() const { return popups_.isStoreOpen(); }
    bool isKeyBackEnabled() const { return controls_.isKeyBackEnabled(); }
    bool isActionRunning() const { return actionRunning_; }
    // The seat whose hand is under the arrow (first seat in play), or -1.
    int getCurrentSeat() const { return firstSeatInPlay(); }
    // The hand under the arrow, or nullptr.
    UserHand* getCurrentHand() const;
    // The hand of the seat that takes the next hit card: 0 the first, 1 the second, -1 none.
    int handInPlay(int seatIndex) const;
    // The seat was dealt in the deal in play (or the last one).
    bool wasDealt(int seatIndex) const {
        return seatIndex >= 0 && seatIndex < kSeatCount && dealtSeat_[seatIndex];
    }
    // Coins credited by the last settlement (what the label counted up).
    uint64_t getLastPayout() const { return lastPayout_; }
    // Deals settled (or ended without a dealer turn) since the table opened.
    int getFinishedDeals() const { return finishedDeals_; }

protected:
    GameScene();
    ~GameScene() override;

    bool initializeComponents();

    int firstSeatInPlay() const;
    int firstSeatWithFirstHandInPlay(int after) const;
    // A biased seat's card of pass 0 or 1: the first of A♠, J♥, Q♦, K♣, the second completing 21.
    Card* biasedCard(BlackJackUserHand* seat, int pass);
    Card* dealFromShoe();
    // A card from the shoe to that hand (0 first, 1 second) of the seat, told to the observers.
    Card* dealToHand(int seatIndex, int hand);
    UserHand* handOf(int seatIndex, int hand) const;
    void turnHoleCard(const std::function<void(int)>& continuation, bool play);
    // The seat an action button acts on, with the buttons put aside while the action runs; -1
    // outside the players' turns or when no hand is in play (the buttons then stay as they are).
    int seatForAction();
    // A double or split the balance cannot match: the buttons go back, the seat says why and the
    // store opens. Returns whether it refused.
    bool refusedForBalance(BlackJackUserHand* seat);
    void beginPlayerTurns();
    void finishAllHands();
    // Settles every seat dealt in this deal against the dealer's total and status; pays the
    // insurance when asked. Counts up what this settlement credited, then offers set 2.
    void settleSeats(int dealerTotal, bool dealerPlayed, bool payInsurance);
    void enterBetting();
    void rebet(int button);
    void refreshBalanceLabel() { balancePanel_.refresh(); }

    std::vector<BlackJackUserHand*> seats_;  // children, z 10
    DealerHand* dealer_ = nullptr;           // child, z 11
    std::unique_ptr<Deck> shoe_;
    TableFurniture furniture_;
    TableActionButtons buttons_;
    TableChipSet chipSet_;
    HintAdvisor hint_;
    TableBalancePanel balancePanel_;
    TableHud hud_;
    TablePopups popups_{*this, hud_, balancePanel_};

    Phase phase_ = Phase::Betting;
    bool actionRunning_ = false;  // cards of an action are still flying
    // Per seat for the deal in play: dealt in it, and the stake the player placed (what rebet repeats).
    std::array<bool, kSeatCount> dealtSeat_{};
    std::array<uint64_t, kSeatCount> placedStake_{};
    TableDealRecord record_;
    TableInsurance insurance_{*this, seats_, record_, balancePanel_};
    TableLeaving leaving_{seats_, record_};
    // The hand history, keyboard play and the coach: they reach the table through act(), view()
    // and the deal observers only.
    std::unique_ptr<TableExtras> extras_;
    TableControls controls_{*this, hud_, popups_, leaving_, extras_};
    int clearingGeneration_ = 0;
    int clearingReports_ = 0;
    uint64_t lastPayout_ = 0;
    int finishedDeals_ = 0;
};
