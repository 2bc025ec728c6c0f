/*
 * Draws a modal card from plain colour layers and labels, and turns a tap, the back key or a
 * timeout into a single callback. show builds the node tree, fills buttons_ and plates_ in the
 * same order, then registers a touch listener and a key listener. A tap, the back key and the
 * timer all end in finish, which closes the card and then calls back; close by itself drops the
 * callbacks unrun. Since show begins with close, one object has at most one card up.
 */
#include "platform/desktop/DesktopOverlay.h"

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"

namespace desktop {
namespace {

constexpr const char* kFont = "fonts/gadugib.ttf";
// Before every listener of the game (fixed priorities below 0 go first).
constexpr int kListenerPriority = -1000;

// Can be null; show tests for that and leaves the text out, so the card still appears with its
// plates.
engine::Label* label(const std::string& text, float size, float width) {
    engine::Label* made = engine::Label::createWithSystemFont(text, kFont, size, engine::Size(width, 0),
                                                              engine::TextHAlignment::CENTER);
    if (made) made->setTextColor(engine::Color4B(255, 255, 255, 255));
    return made;
}

}  // namespace

DesktopOverlay::~DesktopOverlay() {
    close();
}

void DesktopOverlay::show(const std::string& title, const std::string& text, std::vector<Button> buttons,
                          std::function<void()> onBack, float seconds, std::function<void()> onTimeout) {
    close();
    engine::Director* director = engine::Director::getInstance();
    engine::Node* host = director->getNotificationNode();
    if (!host) host = director->getRunningScene();
    // With neither a notification node nor a running scene, show ends here: the old card is
    // already gone, no new one is up and none of the new callbacks will run. isShowing tells the
    // caller which case it got.
    if (!host) return;

    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    engine::LayerColor* shade =
        engine::LayerColor::create(engine::Color4B(0, 0, 0, 190), visible.width, visible.height);
    shade->setPosition(origin);
    shade->setTag(kTag);
    const float cardWidth = 600, cardHeight = 330;
    engine::LayerColor* card =
        engine::LayerColor::create(engine::Color4B(18, 74, 44, 255), cardWidth, cardHeight);
    // Counted from the corner of shade, its parent: in a visible area of 1280 x 720 the card sits
    // at (340, 195).
    card->setPosition(engine::Vec2((visible.width - cardWidth) / 2, (visible.height - cardHeight) / 2));
    shade->addChild(card);
    engine::LayerColor* rim = engine::LayerColor::create(engine::Color4B(212, 175, 55, 255), cardWidth, 6);
    rim->setPosition(engine::Vec2(0, cardHeight - 6));
    card->addChild(rim);
    if (engine::Label* heading = label(title, 34, cardWidth - 40)) {
        heading->setPosition(engine::Vec2(cardWidth / 2, cardHeight - 50));
        card->addChild(heading);
    }
    if (engine::Label* body = label(text, 24, cardWidth - 60)) {
        body->setPosition(engine::Vec2(cardWidth / 2, cardHeight / 2 + 20));
        card->addChild(body);
    }
    buttons_ = std::move(buttons);
    const float plateWidth = 180, plateHeight = 60, gap = 40;
    // Two buttons take 2 * 180 + 40 = 400, which puts the plates at x = 100 and 320; one alone
    // starts at 210. The size test is for a card without buttons, where the unsigned size() - 1
    // would wrap to a huge number.
    const float rowWidth =
        float(buttons_.size()) * plateWidth + float(buttons_.size() > 0 ? buttons_.size() - 1 : 0) * gap;
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const bool first = i == 0;
        engine::LayerColor* plate = engine::LayerColor::create(
            first ? engine::Color4B(212, 175, 55, 255) : engine::Color4B(90, 90, 90, 255), plateWidth,
            plateHeight);
        plate->setPosition(engine::Vec2((cardWidth - rowWidth) / 2 + float(i) * (plateWidth + gap), 30));
        if (engine::Label* caption = label(buttons_[i].text, 28, plateWidth)) {
            caption->setPosition(engine::Vec2(plateWidth / 2, plateHeight / 2));
            plate->addChild(caption);
        }
        card->addChild(plate);
        // plates_[i] must stay the plate of buttons_[i]: the touch handler uses the index found
        // among the plates to pick the onTap.
        plates_.emplace_back(plate);
    }
    host->addChild(shade, kZOrder);
    root_ = shade;
    onBack_ = std::move(onBack);

    engine::EventDispatcher* dispatcher = director->getEventDispatcher();
    touches_ = engine::EventListenerTouchOneByOne::create();
    touches_->setSwallowTouches(true);
    touches_->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        pressed_ = buttonAt(touch->getLocation());
        return true;  // every touch is the card's while it shows
    };
    touches_->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        const int released = buttonAt(touch->getLocation());
        const int pressed = pressed_;
        pressed_ = -1;
        // A press and a release that both miss the plates are equal too, at -1; the first test
        // keeps that from indexing buttons_.
        if (released >= 0 && released == pressed) finish(buttons_[size_t(released)].onTap);
    };
    touches_->onTouchCancelled = [this](engine::Touch*, engine::Event*) { pressed_ = -1; };
    dispatcher->addEventListenerWithFixedPriority(touches_.get(), kListenerPriority);
    keys_ = engine::EventListenerKeyboard::create();
    keys_->onKeyPressed = [](engine::EventKeyboard::KeyCode, engine::Event* event) {
        event->stopPropagation();
    };
    keys_->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        event->stopPropagation();
        using Key = engine::EventKeyboard::KeyCode;
        if (code == Key::KEY_BACK || code == Key::KEY_ESCAPE || code == Key::KEY_BACKSPACE) finish(onBack_);
    };
    dispatcher->addEventListenerWithFixedPriority(keys_.get(), kListenerPriority);

    if (seconds > 0) {
        auto then = std::move(onTimeout);
        // The timer runs on shade, so close stops it together with the card and a tap before the
        // time is up leaves no late onTimeout.
        shade->runAction(engine::Sequence::create(engine::DelayTime::create(seconds),
                                                  engine::CallFunc::create([this, then] { finish(then); }),
                                                  nullptr));
    }
}

// then can refer to an element of buttons_ or to onBack_, which close empties, so calling it
// directly afterwards would use a cleared function.
void DesktopOverlay::finish(const std::function<void()>& then) {
    // The callback may show the next card, so it runs on a copy once this one is gone.
    std::function<void()> callback = then;
    close();
    if (callback) callback();
}

// May be called with no card up, as show and the destructor do. The listeners leave the dispatcher
// before their references are reset, because the removal needs the pointers.
void DesktopOverlay::close() {
    if (engine::Director* director = engine::Director::getInstanceIfCreated()) {
        if (touches_) director->getEventDispatcher()->removeEventListener(touches_.get());
        if (keys_) director->getEventDispatcher()->removeEventListener(keys_.get());
    }
    touches_.reset();
    keys_.reset();
    if (root_) {
        root_->stopAllActions();
        root_->removeFromParent();
    }
    root_.reset();
    plates_.clear();
    buttons_.clear();
    onBack_ = nullptr;
    pressed_ = -1;
}

// Index of the plate under the point, or -1. The point is moved into each plate's own space, so a
// plate covers 0 to 180 by 0 to 60 there, edges included, wherever the card sits.
int DesktopOverlay::buttonAt(const engine::Vec2& worldPoint) const {
    for (size_t i = 0; i < plates_.size(); ++i) {
        engine::Node* plate = plates_[i].get();
        const engine::Vec2 local = plate->convertToNodeSpace(worldPoint);
        const engine::Size size = plate->getContentSize();
        if (local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height) return int(i);
    }
    return -1;
}

}  // namespace desktop
