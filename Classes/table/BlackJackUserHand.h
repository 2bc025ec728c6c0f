#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/nodes/Layer.h"
#include "table/HandTypes.h"

class Card;
class UserHand;

// One seat of the table: a first hand with the betting area and a second hand for a split (both
// children at z-order 15). It puts cards on the right hand and hands control back to the table
// (a TableHost, its parent) through continuations; it splits and doubles, settles both hands
// against the dealer, keeps the records of the largest stake and payout, clears itself after a
// deal and places the stake of the next deal for rebet, rebet x2 and new game.
class BlackJackUserHand : public engine::Layer {
public:
    using Continuation = std::function<void()>;
    // value handed to addNewCardOnUserHand, and true when the second hand took the card.
    using HitContinuation = std::function<void(int value, bool secondHand)>;
    using ClearedContinuation = std::function<void(int clearedCount)>;

    static constexpr int kHandZOrder = 15;
    static constexpr int kRebetButton = 17;
    static constexpr int kRebetTwiceButton = 18;
    static constexpr int kNewGameButton = 19;

    static BlackJackUserHand* create();
    bool init() override;
    std::string getClassName() const override { return "BlackJackUserHand"; }

    UserHand* getFirstHand() const { return firstHand_; }
    UserHand* getSecondHand() const { return secondHand_; }
    // 2 the first hand, 3 the second, nullptr otherwise.
    UserHand* getHand(int hand) const;
    bool getBiasFlag() const { return biasFlag_; }
    void setBiasFlag(bool biased) { biasFlag_ = biased; }
    uint32_t getClearedCount() const { return clearedCount_; }
    void setClearedCount(uint32_t count) { clearedCount_ = count; }

    // Spreads the hand's cards (0.2 card widths left each, 0.3 s) and returns where the next one goes.
    engine::Vec2 getNewCardPosition(int hand);
    // A card of the initial deal (already in the hand's card list). With marker 18 its landing
    // calls TableHost::showCardsOnTable(nextSeat, pass), refreshes the first hand's score and gives
    // it BLACKJACK on 21.
    void addCardOnCardoriaBoard(Card* card, int hand, int nextSeat, int pass, engine::Node* shoeSprite,
                                int marker, bool faceDown);
    // A face-up card (already in the hand's card list); continuation when it lands.
    void addCardObjectOnDeck(Card* card, int hand, engine::Node* shoeSprite, Continuation continuation);
    // The hit: the card goes to the first hand in play, else the second; bust check, then
    // continuation(value, secondHand). Nothing when no hand is in play.
    void addNewCardOnUserHand(Card* card, int value, engine::Node* shoeSprite, HitContinuation continuation);
    // Adds the card to the named hand, shows it, and on landing runs continuation, then refreshes
    // that hand's score (the second card of each split hand).
    void addCardObjectAccToHand(Card* card, int hand, engine::Node* shoeSprite, Continuation continuation);
    // move true: slides the hand's score bar to position; false: score at its first card.
    void setPositionOfUserHandScore(int hand, const engine::Vec2& position, bool move);
    // The split: second card to the second hand, hands stacked over the bet circle; the split
    // stake is debited when the first hand's card lands, then continuation. The table checks
    // beforehand that the pair may be split and that the balance covers it.
    void splitModeActiveForCurrentDeck(int seatIndex, Continuation continuation);
    // The double: card as a hit, then the stake laid again beside the hand, then continuation.
    void DoublingDownForCurrentDeck(Card* card, engine::Node* shoeSprite, Continuation continuation);
    // Results of both hands against the dealer (action 8: the surrender). Returns what the seat
    // gets back (sum of both hands' amounts at stake afterwards).
    uint64_t showResultOfHand(int dealerTotal, int dealerStatus, int action, bool flag);
    // Raises the largest-stake (isBet) or largest-payout record.
    void checkBetAmountAndWinningAmount(uint64_t amount, bool isBet);
    // Either hand in play.
    bool getcurrentHandWorking() const;
    // The first hand holds two cards of one count (a pair that may be split).
    bool hasPair() const;
    void setTouchEnabledForBetAmountBG(bool enabled);
    // Sweeps both hands' cards to collectorSprite; continuation(clearedCount) once all landed (at
    // once when the first hand shows no card).
    void removeAllCardFromTable(engine::Node* collectorSprite, ClearedContinuation continuation);
    // Rebet (17), rebet x2 (18) or new game (19): false when nothing was placed.
    bool setupforNewDeal(int button);
    // Places a stake of amount on the first hand at once (debits it). A refused debit places
    // nothing and returns false.
    bool setChipsAndAmountForNextDeal(uint64_t amount);
    // The table is left: a stake on a circle that was never dealt comes off it (once) and is
    // returned, for the table to give back; 0 when the seat was dealt.
    uint64_t takeBackUndealtStake();
    // The seat's staked hands left without a result (none, or a blackjack not yet paid) while
    // a deal is in play.
    int unfinishedHands(bool dealInPlay) const;

protected:
    BlackJackUserHand() = default;
    // Sweeps the hand's card sprites to the collector; landed runs after the last one was removed.
    void sweepHand(UserHand* hand, engine::Node* collectorSprite, Continuation landed);

    bool biasFlag_ = false;
    uint32_t clearedCount_ = 0;
    UserHand* firstHand_ = nullptr;   // child
    UserHand* secondHand_ = nullptr;  // child
};
