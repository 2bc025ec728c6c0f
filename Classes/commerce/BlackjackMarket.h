#pragma once
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/LayerColor.h"

namespace engine {
class Label;
class MenuItem;
class Ref;
class Sprite;
class Touch;
class Event;
}  // namespace engine
class BonusTimer;

// What a screen that opens the store hears when it closes (the table may then offer the deal).
class StoreClosingListener {
public:
    virtual ~StoreClosingListener() = default;
    virtual void checkInAppPuchaseCoin(bool checkDeal) = 0;
};

// The coin store: a modal layer selling six coin packs, opened as the full store (159) or as one of
// the two compact popups with the three largest packs (157 out of credits, 158 buy more credits).
// Its look and the coins of each pack follow the store-page setting of the configuration (and, for
// one setting, the local day of the week). A pack tap hands the purchase to IAPHandler; the store
// stays open under it. Closing it (re)starts the deal window and gives the opener its back key.
class BlackjackMarket : public engine::LayerColor {
public:
    static constexpr int kTag = 10006;
    static constexpr int kCloseTag = 205;
    static constexpr int kSeeMoreTag = 7;
    static constexpr const char* kCompactPrefix = "outOfCredit_";

    // kind: 157, 158 or 159. The caller adds it at z-order 200 after turning its own back key off.
    static BlackjackMarket* create(int kind);

    bool init(int kind);
    void addPlists();
    void createComponent(int kind);
    void setupForInsufficientCoinsPop(int kind);
    void setUpInAppPurchaseItemsOnBoard(engine::Sprite* board, int kind);
    // The pack image of the current style (without the compact popups' prefix).
    std::string getPurchaseItemImage(int tag) const;
    void menuItemTapCallBack(engine::Ref* sender);
    void updatorForTime(float dt);
    // Closes the store: the deal window starts, the opener gets its back key (the table also its
    // deal offer), the layer leaves its parent.
    void removePopUp(bool flag);
    void setKeyBackEnable(bool enable);
    void onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event);
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch*, engine::Event*) {}
    void onTouchEnded(engine::Touch*, engine::Event*) {}

    int getPageStyle() const { return pageStyle_; }
    engine::Label* getTimeLabel() const { return timeLabel_; }
    engine::Sprite* getStoreBoard() const { return storeBoard_; }
    engine::Sprite* getPopupBoard() const { return popupBoard_; }

protected:
    BlackjackMarket();
    ~BlackjackMarket() override;

private:
    void startCountdown();
    void stopCountdown();

    int pageStyle_ = 0;
    engine::RefPtr<engine::EventListenerKeyboard> keyListener_;
    engine::Label* timeLabel_ = nullptr;          // child of a name tab (style 152)
    engine::Sprite* storeBoard_ = nullptr;        // child
    engine::Sprite* popupBoard_ = nullptr;        // child
    engine::MenuItem* popupCloseItem_ = nullptr;  // in a child menu
    BonusTimer* bonusTimer_ = nullptr;
    bool closing_ = false;
};
