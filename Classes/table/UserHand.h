#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "cards/Hand.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Layer.h"
#include "table/DrawCard.h"
#include "table/HandLedger.h"
#include "table/HandTypes.h"

namespace engine {
class Label;
class Sprite;
namespace ui {
class Button;
}
}  // namespace engine

// One player hand on the table. The first hand of a seat also carries the seat's betting area
// (bet circle, stake box, note box); the second hand takes the second card after a split. It holds
// the cards, the stake and what is at stake, the chips lying on the table for the stake, a double,
// an insurance and the winnings, the score, and the result; it settles the money of its result
// (credit to the balance, statistics, daily counters, result sound). Every debit goes through
// DataModel::updateUserTotalAmount and a refused debit changes nothing on the hand.
class UserHand : public engine::Layer, public Hand {
public:
    // Kinds of addChipsOnBoardDoubleSplitInsuranceWin.
    static constexpr int kChipsEvenMoney = 3;
    static constexpr int kChipsWin = 6;
    static constexpr int kChipsSplit = 10;
    static constexpr int kChipsDouble = 14;
    static constexpr int kChipsInsurance = 21;
    // Modes of removeOfBetChipsOnBard.
    static constexpr uint64_t kRemoveStakeAndChips = 10;
    static constexpr uint64_t kRemoveChips = 12;
    static constexpr int kChipZOrder = 40;
    static constexpr int kMaxTapHints = 5;  // the hint shows while the counter is at most this

    static constexpr const char* kNoChipNote = "Plz select chip";
    static constexpr const char* kMaxLimitNote = "Max limit";
    static constexpr const char* kNoBalanceNote = "You don't have\nenough balance!";

    // withBetArea: the seat's first hand (bet circle, bet box, note box, glow, tap hint).
    static UserHand* create(bool withBetArea);
    bool init() override;
    std::string getClassName() const override { return "UserHand"; }

    // --- properties ---
    // Where the stake's chips are drawn; also the reference point of the other stacks.
    virtual const engine::Vec2& getDrawChipsPosition() const { return drawChipsPosition_; }
    virtual void setDrawChipsPosition(const engine::Vec2& position) { drawChipsPosition_ = position; }
    // Where the next card of this hand is placed.
    virtual const engine::Vec2& getCardPosition() const { return cardPosition_; }
    virtual void setCardPosition(const engine::Vec2& position) { cardPosition_ = position; }
    // In play: has a stake and still takes part in the deal.
    virtual bool getIsWorking() const { return isWorking_; }
    virtual void setIsWorking(bool working) { isWorking_ = working; }
    // The stake.
    virtual uint64_t getBetAmount() const { return ledger_.stake; }
    virtual void setBetAmount(uint64_t amount) { ledger_.stake = amount; }
    // At stake during the deal; after settlement what the hand paid back (0 when lost).
    virtual uint64_t getTotalAmountOfBet() const { return ledger_.atStake; }
    virtual void setTotalAmountOfBet(uint64_t amount) { ledger_.atStake = amount; }

    // One chip of value amount onto the stake (bet circle tap, chip dropped on the circle): checks
    // the chip, the balance and the table limit, redraws the stake and debits the chip.
    void chipsAddOnBetAmountCallback(uint64_t amount);
    // Puts the hand in play and draws the stake's chips for amount at position; plays "chips_place.mp3".
    void addBetChipsOnBard(uint64_t amount, const engine::Vec2& position);
    // Side stacks: kChipsDouble, kChipsSplit, kChipsWin (records the daily counters),
    // kChipsEvenMoney and kChipsInsurance (these two take their money, or note "You don't
    // have\nenough balance!" and set the insurance choice to 2).
    void addChipsOnBoardDoubleSplitInsuranceWin(int kind, uint64_t amount, const engine::Vec2& position);
    // Gives the hand its result (once) and settles it; for a BLACKJACK hand called again as
    // (6, dealer status, dealer total, flag) it pays the blackjack. flag is not used.
    void setPositionOfHandStatusBG(int status, int dealerStatus, int dealerTotal, bool flag);
    // kRemoveChips removes the stake's chips; kRemoveStakeAndChips also clears the stake, takes the
    // hand out of play and hides the bet box.
    void removeOfBetChipsOnBard(uint64_t mode);
    void removeOfDoubleBetChipOnBoard();
    void removeAllInsuranceChipDeck(bool flag);
    // The stake's chips leave over the top of the screen (0.2 s).
    void chipMoveAfterSurrenderTap();
    // Ready for the next deal; the first hand keeps its stake for a rebet, the second zeroes it.
    void removeAllOnTable();
    // move false: score bar with its top left... at position, showing total; move true: slides
    // horizontally (0.3 s) so its x becomes position.x - half its width.
    void setScoreString(int total, const engine::Vec2& position, bool move);
    // The note fades from opaque to transparent over 3 s.
    void showNoteBox(const std::string& text);
    // Lays the betting area out around position (the seat's home).
    void setPositionOnBetBG(const engine::Vec2& position);

    // --- state for the seat and the table ---
    bool hasBetArea() const { return withBetArea_; }
    int getStatus() const;  // the status box's tag (CardStatus)
    int getInsuranceChoice() const { return ledger_.insuranceChoice; }
    void setInsuranceChoice(int choice) { ledger_.insuranceChoice = choice; }
    bool hasDoubleChips() const;
    std::vector<DrawCard*> getCardSprites() const;
    // The seat moves card sprites between its hands with these.
    void appendCardSprite(DrawCard* card);
    void setCardSprites(const std::vector<DrawCard*>& cards);
    std::vector<engine::Sprite*> getBetChips() const;
    std::vector<engine::Sprite*> getDoubleChips() const;
    std::vector<engine::Sprite*> getWinChips() const;
    std::vector<engine::Sprite*> getInsuranceChips() const;
    engine::ui::Button* getBetCircle() const { return betCircle_; }
    engine::Label* getBetLabel() const { return betLabel_; }
    engine::Sprite* getStatusBox() const { return statusBox_; }
    engine::Label* getStatusLabel() const { return statusLabel_; }
    engine::Sprite* getCircleGlow() const { return circleGlow_; }
    engine::Sprite* getBetBox() const { return betBox_; }
    engine::Sprite* getTapHint() const { return tapHint_; }
    engine::Sprite* getScoreBar() const { return scoreBar_; }
    engine::Label* getScoreLabel() const { return scoreLabel_; }
    engine::Label* getNoteLabel() const { return noteLabel_; }
    engine::Sprite* getNoteBox() const { return noteBox_; }

protected:
    explicit UserHand(bool withBetArea) : withBetArea_(withBetArea) {}
    using ChipList = std::vector<engine::RefPtr<engine::Sprite>>;

    // Greedy stack for amount from start upwards into list (at most 16 chips).
    void drawChipStack(uint64_t amount, engine::Vec2 start, ChipList& list);
    // The money of the hand: each moves its coins through DataModel once and keeps them in the
    // ledger; the chips are drawn afterwards from what moved.
    // Insurance (half the stake) or even money (the stake again): false when the balance cannot
    // pay, and the hand declines with the note.
    bool payInsurance();
    bool payEvenMoney();
    void refuseInsurance();
    // The result's coins and records, then its status box, chips and sound.
    void settleStatus(int status, const HandLedger::Step& result, uint64_t atStakeBefore);
    void showStatus(int status, const HandLedger::Step& result);
    void settleBlackjack(const HandLedger::Step& payment);
    static std::vector<engine::Sprite*> pointers(const ChipList& list) { return {list.begin(), list.end()}; }
    void creditBalance(uint64_t amount);

    bool withBetArea_;
    std::vector<engine::RefPtr<DrawCard>> cardSprites_;
    engine::ui::Button* betCircle_ = nullptr;
    engine::Label* betLabel_ = nullptr;
    engine::Sprite* statusBox_ = nullptr;
    engine::Sprite* circleGlow_ = nullptr;
    engine::Sprite* betBox_ = nullptr;
    engine::Sprite* tapHint_ = nullptr;
    engine::Sprite* scoreBar_ = nullptr;
    engine::Label* scoreLabel_ = nullptr;
    ChipList betChips_, doubleChips_, winChips_, insuranceChips_;
    engine::Label* statusLabel_ = nullptr;
    engine::Label* noteLabel_ = nullptr;
    engine::Sprite* noteBox_ = nullptr;
    engine::Vec2 drawChipsPosition_;
    engine::Vec2 cardPosition_;
    bool isWorking_ = false;
    HandLedger ledger_;
};
