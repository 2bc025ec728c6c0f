/*
 * Builds one card sprite and drives its movements as timed action sequences run on the sprite
 * itself. Creation loads the face, copies the source sprite's placement and starts the deal flight
 * at once; the later movements are started by separate calls. The deal flight ends by running the
 * stored landing callback, while the other movements take their continuation as an argument. The
 * two face flags are separate state: one says how the card was dealt, the other which image is up
 * now.
 */
#include "table/DrawCard.h"

#include "common/GameManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/Create.h"

using namespace engine;

namespace {

// The continuation is copied before it runs: it may remove the card, and with it this action.
CallFunc* callContinuation(const DrawCard::Continuation& continuation) {
    return CallFunc::create([continuation] {
        // An empty continuation is accepted, so a movement can be started with nothing to follow
        // it.
        if (!continuation) return;
        DrawCard::Continuation run = continuation;
        run();
    });
}

}  // namespace

DrawCard* DrawCard::create(const std::string& imageName, int hand, const Vec2& position, bool faceDown,
                           Node* source) {
    // The flight starts only after initCard has succeeded, because its move, scale and rotation
    // begin from the values taken from the source.
    DrawCard* card = finishCreateWith(
        new DrawCard(), [&](DrawCard* made) { return made->initCard(imageName, hand, faceDown, source); });
    if (card == nullptr) return nullptr;
    card->initializeCard(position);
    return card;
}

bool DrawCard::initCard(const std::string& imageName, int hand, bool faceDown, Node* source) {
    // The face is loaded first so that a missing image fails creation here. The face is therefore
    // the image up at this point, which is why faceShown_ starts true until initializeCard shows
    // the back.
    if (!initWithFile(imageName)) return false;
    cardImage_ = imageName;
    hand_ = hand;
    faceDown_ = faceDown;
    source_ = source;
    faceShown_ = true;
    if (source != nullptr) {
        // The card starts on the shoe sprite as the player sees it; the hands it lands in sit at
        // the table's origin, so the shoe's world place is the card's starting place.
        Node* shoeParent = source->getParent();
        setPosition(shoeParent ? shoeParent->convertToWorldSpace(source->getPosition())
                               : source->getPosition());
        setScale(source->getScaleX(), source->getScaleY());
        setRotation(source->getRotation());
    }
    return true;
}

void DrawCard::showFace() {
    // The name is tried as a texture and then as a sprite frame; the flag changes only if one of
    // them was found, so it keeps matching the visible image.
    if (setTexture(cardImage_) || setSpriteFrame(cardImage_)) faceShown_ = true;
}

void DrawCard::showBack() {
    if (setTexture(kBackImage) || setSpriteFrame(kBackImage)) faceShown_ = false;
}

void DrawCard::initializeCard(const Vec2& position) {
    GameManager* manager = GameManager::sharedGameManager();
    // Half a card width is added to x only: with a card width of 80, position (100, 50) gives a
    // landing point of (140, 50).
    const Vec2 target(position.x + manager->getCardWidth() / 2, position.y);
    showBack();
    // A face-down card gets a bare delay of the same length, so the Spawn has four parts either
    // way. At 0.1 s this part ends inside the 0.3 s flight and does not lengthen it.
    FiniteTimeAction* face = faceDown_ ? static_cast<FiniteTimeAction*>(DelayTime::create(kFaceShowDelay))
                                       : Sequence::create(DelayTime::create(kFaceShowDelay),
                                                          CallFunc::create([this] { showFace(); }));
    auto* flight = Spawn::create(MoveTo::create(kFlightTime, target),
                                 ScaleTo::create(kFlightTime, manager->getScaleFactorX()),
                                 RotateTo::create(kFlightTime, 0.0f), face);
    runAction(Sequence::create(flight, CallFunc::create([this] {
                                   // The callback is read on landing, so it can be set after
                                   // create has started the flight. It is moved to a local and the
                                   // member emptied before the call, so the callback may set a new
                                   // one or remove the card.
                                   Continuation landing = std::move(landing_);
                                   landing_ = nullptr;
                                   if (landing) landing();
                               })));
    manager->playEffectSound("comingCard.mp3");
}

void DrawCard::openDealerflipCard(Continuation continuation) {
    runAction(Sequence::create(DelayTime::create(kFlipDelay), CallFunc::create([this] {
                                   faceDown_ = false;
                                   showFace();
                               }),
                               DelayTime::create(kFaceShowDelay), callContinuation(continuation)));
}

void DrawCard::splitCardMoveAnimation(const Vec2& position, Continuation continuation) {
    runAction(Sequence::create(MoveTo::create(kFlightTime, position), callContinuation(continuation)));
}

void DrawCard::cardCollectMoveAnimation(Node* collector, Continuation continuation) {
    showBack();
    Vec2 target = getPosition();
    // These defaults hold when there is no collector: the card then stays where it is, but the
    // continuation still comes after 0.4 s.
    float scaleX = getScaleX(), scaleY = getScaleY(), rotation = getRotation();
    if (collector != nullptr) {
        Node* collectorParent = collector->getParent();
        const Vec2 world = collectorParent ? collectorParent->convertToWorldSpace(collector->getPosition())
                                           : collector->getPosition();
        // MoveTo works in the parent's coordinates, so the collector's world position is converted
        // into them.
        target = getParent() ? getParent()->convertToNodeSpace(world) : world;
        scaleX = collector->getScaleX();
        scaleY = collector->getScaleY();
        rotation = collector->getRotation();
    }
    auto* sweep = Spawn::create(ScaleTo::create(kFlightTime, scaleX, scaleY),
                                MoveTo::create(kFlightTime, target), RotateTo::create(kFlightTime, rotation));
    runAction(Sequence::create(DelayTime::create(kFaceShowDelay), sweep, callContinuation(continuation)));
}

void DrawCard::removeObjectFromParentLayer() {
    // Stopping the actions first drops any pending continuation along with them.
    stopAllActions();
    removeFromParent();
}
