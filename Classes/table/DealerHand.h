#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cards/Hand.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Layer.h"
#include "table/DrawCard.h"
#include "table/HandTypes.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine
class Card;

// The dealer's side of the table: his cards and their sprites, his score and status, and the chips
// he pushes back to a surrendering player. He draws while his total is 16 or less and stands on
// every 17, soft 17 included. Reports to the table through continuations. The table scene (a
// TableHost) is its parent; the dealer draws from its shoe during his turn.
class DealerHand : public engine::Layer, public Hand {
public:
    using Continuation = std::function<void()>;
    using TotalContinuation = std::function<void(int total)>;

    static DealerHand* create();
    bool init() override;
    std::string getClassName() const override { return "DealerHand"; }

    // Where the next dealer card is placed; the table sets it when it puts the dealer home.
    virtual const engine::Vec2& getCardPosition() const { return cardPosition_; }
    virtual void setCardPosition(const engine::Vec2& position) { cardPosition_ = position; }
    // A stake the game never sets; stays 0.
    virtual uint64_t getBetAmount() const { return betAmount_; }
    virtual void setBetAmount(uint64_t amount) { betAmount_ = amount; }

    // The dealer draws on this total (16 or less) and stands from 17.
    static bool drawsOn(int total) { return total <= 16; }

    // Hand::getBlackjackValue() totals every card, the hole card included.
    // The up card alone: 2..10 as such, a face card 10, an Ace 11; 0 without cards.
    int getShowCardValueInHand() const;

    // Shows a dealer card that the caller has already added to the hand (hand is 1): the row
    // stays centred on the card position, the new card flies from shoeSprite. With marker 18 the
    // landing runs continuation and then, unless the card is face down, refreshes the score.
    void addCardOnCardoriaBoard(Card* card, int hand, engine::Node* shoeSprite, int marker,
                                Continuation continuation, bool faceDown);
    // Turns the hole card. play false: score, BLACKJACK on 21, continuation(total). play true:
    // the dealer's turn first, then BUST above 21 or BLACKJACK on two cards of 21, continuation(total).
    void openflipCardinDealerHand(TotalContinuation continuation, bool play);
    // The dealer's turn: draws from the table's shoe until the total is above 16, then continuation.
    void fillCardsOnDealerHand(Continuation continuation);
    // BLACKJACK (3) or BUST (4) beside the up card; only the first status counts.
    void showStatusOfHand(int status);
    // move true: the score bar slides (0.3 s) so that its x becomes position.x - half its width.
    // move false: the score at the top left corner of the dealer's first card.
    void showHandScoreWithAnimation(const engine::Vec2& position, bool move);
    void setScoreString(int total, const engine::Vec2& position);
    // Chips worth amount from the top of the table to target (the surrendering hand's chip place).
    void chipMoveAfterSurrenderTap(uint64_t amount, const engine::Vec2& target);
    // Every card flies to collectorSprite and is removed when the last one lands; the dealer is
    // reset at once and continuation runs right after the flights started.
    void removeAllCardFromTable(engine::Node* collectorSprite, Continuation continuation);
    // Ready for the next deal (card sprites are left to removeAllCardFromTable).
    void removeAllOnTable();

    // The dealer's status (tag of the status box): 0 none, 3 BLACKJACK, 4 BUST.
    int getStatus() const;
    std::vector<DrawCard*> getCardSprites() const;
    std::vector<engine::Sprite*> getSurrenderChips() const;
    engine::Sprite* getScoreBar() const { return scoreBar_; }
    engine::Label* getScoreLabel() const { return scoreLabel_; }
    engine::Sprite* getStatusBox() const { return statusBox_; }
    engine::Label* getStatusLabel() const { return statusLabel_; }

protected:
    DealerHand() = default;
    void drawNextCard(Continuation continuation);
    void refreshScore() { showHandScoreWithAnimation(engine::Vec2::ZERO, false); }

    engine::Sprite* scoreBar_ = nullptr;
    engine::Label* scoreLabel_ = nullptr;
    std::vector<engine::RefPtr<DrawCard>> cardSprites_;
    std::vector<engine::RefPtr<engine::Sprite>> surrenderChips_;
    engine::Vec2 cardPosition_;
    uint64_t betAmount_ = 0;
    engine::Label* statusLabel_ = nullptr;
    engine::Sprite* statusBox_ = nullptr;
};
