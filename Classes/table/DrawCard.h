#pragma once
#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/nodes/Sprite.h"
#include "table/HandTypes.h"

// The sprite of one dealt card. It flies from the shoe to its place and shows its face (or stays
// face down), turns the dealer's hole card, moves to a split hand, and flies to the collector when
// the table is cleared. Each movement ends with a continuation; a continuation runs once, and
// never after the sprite has been removed (its actions die with it).
class DrawCard : public engine::Sprite {
public:
    using Continuation = std::function<void()>;

    static constexpr const char* kBackImage = "card_back.png";
    static constexpr float kFlightTime = 0.3f;     // deal flight, split move, sweep
    static constexpr float kFaceShowDelay = 0.1f;  // face appears this long into the deal flight
    static constexpr float kFlipDelay = 0.2f;      // hole card: face after 0.2 s, continuation 0.1 s later

    // A card for hand (CTypes) showing imageName ("card%d.png"), starting on the shoe sprite
    // source (its world position, scale and rotation) and flying to position (initializeCard).
    // nullptr when the face image cannot be loaded.
    static DrawCard* create(const std::string& imageName, int hand, const engine::Vec2& position,
                            bool faceDown, engine::Node* source);

    std::string getClassName() const override { return "DrawCard"; }

    // Run once when the deal flight ends, then emptied. Set it right after create.
    void setResponseCallBack(Continuation continuation) { landing_ = std::move(continuation); }
    const Continuation& getCallback() const { return landing_; }

    // The deal flight to position (the card lands half a card width right of it): 0.3 s of move,
    // scale to the horizontal screen factor and rotation to 0; the face shows after 0.1 s unless
    // face down. Plays "comingCard.mp3".
    void initializeCard(const engine::Vec2& position);
    // Hole card: waits 0.2 s, shows the face, waits 0.1 s, runs continuation.
    void openDealerflipCard(Continuation continuation);
    // Moves to position (parent space) in 0.3 s, then runs continuation.
    void splitCardMoveAnimation(const engine::Vec2& position, Continuation continuation);
    // Shows the back, waits 0.1 s, then in 0.3 s takes the collector's place, scale and rotation;
    // then runs continuation.
    void cardCollectMoveAnimation(engine::Node* collector, Continuation continuation);
    void removeObjectFromParentLayer();

    const std::string& getCardImageName() const { return cardImage_; }
    bool isFaceDown() const { return faceDown_; }
    void setFaceDown(bool faceDown) { faceDown_ = faceDown; }
    // True once the face image is shown.
    bool isFaceShown() const { return faceShown_; }
    int getHandType() const { return hand_; }
    void setHandType(int hand) { hand_ = hand; }
    // The shoe sprite the card flew from.
    engine::Node* getSourceSprite() const { return source_.get(); }

protected:
    DrawCard() = default;
    bool initCard(const std::string& imageName, int hand, bool faceDown, engine::Node* source);
    void showFace();
    void showBack();

    std::string cardImage_;
    bool faceDown_ = false;
    bool faceShown_ = false;
    int hand_ = kCTypeFirstHand;
    engine::RefPtr<engine::Node> source_;
    Continuation landing_;
};
