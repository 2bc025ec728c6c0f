/*
 * Shows the coin store as a layer over the lobby or the table, either as the full board of packs
 * or as a smaller out-of-credit popup that can turn into the full board. init picks the page style
 * once from the server's setting and the weekday, and that style then decides the artwork, the
 * bonus badge, the countdown and the page reported with a purchase. Button taps meet in
 * menuItemTapCallBack, which tells them apart by tag. Closing goes through removePopUp, which
 * hands the back key to the screen underneath before the layer leaves it.
 */
#include "commerce/BlackjackMarket.h"

#include <ctime>

#include "commerce/CoinPacks.h"
#include "commerce/IAPHandler.h"
#include "commerce/ZRVDeal.h"
#include "common/BackKeyScreen.h"
#include "common/CustomMenuItemImage.h"
#include "common/GameManager.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "player/BonusTimer.h"
#include "player/DataModel.h"
#include "services/ServerData.h"

using namespace engine;

namespace {
const char* kFont = "fonts/gadugib.ttf";
constexpr int kNoScale = -1;
// startCountdown and stopCountdown must use the same key, or the timer would go on running after
// the label is gone.
const char* kCountdownKey = "store_countdown";

// Day of the week in the device's time zone, 0 for Sunday to 6 for Saturday.
int localWeekday() {
    const time_t now = time_t(Clock::instance().wallTime());
    struct tm local {};
    localtime_r(&now, &local);
    return local.tm_wday;
}

// The content size ignores the node's own scale, so neighbours placed in the layer need this
// product. Call it after the node has been scaled.
Size scaledSize(const Node* node) {
    const Size& size = node->getContentSize();
    return Size(size.width * node->getScaleX(), size.height * node->getScaleY());
}

// A point inside the node as fractions of its unscaled size, for placing children: they live in
// the parent's own coordinates and are scaled along with it. Values below 0 or above 1 lie outside
// the node.
Vec2 at(const Node* node, float x, float y) {
    const Size& size = node->getContentSize();
    return Vec2(size.width * x, size.height * y);
}
}  // namespace

// The layer joins the autorelease pool only once init has succeeded; a failed one is deleted at
// once and the caller gets null. The caller must add the result to a parent to keep it.
BlackjackMarket* BlackjackMarket::create(int kind) {
    auto* market = new BlackjackMarket();
    if (market->init(kind)) {
        market->autorelease();
        return market;
    }
    delete market;
    return nullptr;
}

// Both listeners are set up before init runs. The touch listener swallows what it claims, and
// onTouchBegan claims every touch, so the screen below the store does not react to taps.
BlackjackMarket::BlackjackMarket() {
    auto* touches = EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    touches->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    touches->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
    setKeyBackEnable(true);
}

// The key callback captures this as a bare pointer, so the listener must not outlive the layer.
// After a normal close this is the second call with false, removePopUp having made the first.
BlackjackMarket::~BlackjackMarket() {
    setKeyBackEnable(false);
}

// The style is settled before addPlists and createComponent because both branch on it. It is not
// worked out again, so a store left open past midnight keeps the page it opened with.
bool BlackjackMarket::init(int kind) {
    if (!initWithColor(Color4B(0, 0, 0, kind == 0 ? 225 : 160))) return false;
    bonusTimer_ = BonusTimer::getInstance();
    pageStyle_ = coin_packs::styleForBuyPage(ServerData::getInstance()->getserver_buy_page(), localWeekday());
    addPlists();
    timeLabel_ = nullptr;
    createComponent(kind);
    return true;
}

void BlackjackMarket::addPlists() {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    switch (pageStyle_) {
        case buyPageOfferExpire:
            frames->addSpriteFramesWithFile("offerExpireRes.plist");
            frames->addSpriteFramesWithFile("OutOfCreditOfferExpire.plist");
            break;
        case buyPageFirstTimeUser:
        case buyPageDoubleBonanza:
            frames->addSpriteFramesWithFile("FirstTimeUserRes.plist");
            frames->addSpriteFramesWithFile("OutOfCreditFirstTime.plist");
            break;
        default:
            frames->addSpriteFramesWithFile("buyChipsRes.plist");
            frames->addSpriteFramesWithFile("OutOfCreditBuyChips.plist");
            break;
    }
}

std::string BlackjackMarket::getPurchaseItemImage(int tag) const {
    return coin_packs::image(tag, pageStyle_);
}

// Builds the popup for the two low-credit kinds and the full store for anything else. Only the
// full store sets kTag; a popup gets that tag when its See more button brings it here again.
void BlackjackMarket::createComponent(int kind) {
    if (kind == buyPageOutOfCredit || kind == buyPageBuyMoreCredit) {
        setupForInsufficientCoinsPop(kind);
        return;
    }
    setTag(kTag);
    GameManager* manager = GameManager::sharedGameManager();
    const Size win = Director::getInstance()->getWinSize();

    Sprite* girl = manager->createSpriteAndSetPosition("girlIAP.png", kNoScale, Vec2::ZERO, -1);
    storeBoard_ = manager->createSpriteAndSetPosition("chipsstore_tablebase.png", kNoScale, Vec2::ZERO, -1);
    if (!storeBoard_) {
        log("BlackjackMarket: no store board");
        return;
    }
    manager->setMunnalScaleAcceptRadio(storeBoard_);
    const Size board = scaledSize(storeBoard_);
    // The shift is just under half the girl's drawn width and makes room for her on the left.
    // Without her image it stays 0 and the board is centred.
    float shift = 0;
    if (girl) {
        manager->setMunnalScaleAcceptRadio(girl);
        shift = scaledSize(girl).width * 0.47f;
    }
    float boardX = win.width / 2 + shift;
    // When the window is wide enough for board and shift together, the board moves further right.
    // With a window of 1000, a board of 700 and a girl drawn 200 wide, the shift is 94 and boardX
    // is 500 + 94 + 79.9 = 673.9.
    if (win.width >= board.width + shift) boardX += 0.85f * shift;
    storeBoard_->setPosition(boardX, board.height / 2);
    addChild(storeBoard_, 2);
    if (girl) {
        girl->setPosition(boardX - board.width / 2 - shift, scaledSize(girl).height / 2);
        addChild(girl, 1);
    }

    const char* tabImage = "chipsstore_nametab.png";
    if (pageStyle_ == buyPageOfferExpire) tabImage = "offerexpires_nametab.png";
    if (pageStyle_ == buyPageFirstTimeUser) tabImage = "firstimeuser_nametab.png";
    if (pageStyle_ == buyPageDoubleBonanza) tabImage = "doublebonanza_nametab.png";
    Sprite* tab = manager->createSpriteAndSetPosition(tabImage, GameManager::kScaleY,
                                                      Vec2(win.width / 2, win.height), -1);
    if (tab) {
        // Anchored by the middle of its top edge, the tab hangs from the top of the window
        // whatever its height.
        tab->setAnchorPoint(Vec2(0.5f, 1.0f));
        addChild(tab, 3);
    }
    // Stays null for the ordinary store, which shows no bonus badge.
    const char* badge = nullptr;
    if (pageStyle_ == buyPageOfferExpire) {
        badge = "200bonus.png";
        if (tab) {
            tab->setPositionX(boardX);
            timeLabel_ = manager->createLabelAndSetPosition("00:00:00", kFont, 35, Color3B::WHITE,
                                                            at(tab, 0.74f, 0.70f), kNoScale, -1);
            if (timeLabel_) tab->addChild(timeLabel_, 1);
        }
    } else if (pageStyle_ == buyPageFirstTimeUser || pageStyle_ == buyPageDoubleBonanza) {
        badge = "100bonus.png";
        if (tab) tab->setPositionX(win.width * 0.55f);
    }
    if (badge) {
        Sprite* bonus = manager->createSpriteAndSetPosition(
            badge, kNoScale,
            Vec2(-storeBoard_->getContentSize().width * 0.03f, storeBoard_->getContentSize().height * 0.95f),
            -1);
        if (bonus) storeBoard_->addChild(bonus, 5);
    }

    Menu* menu = Menu::create();
    // With the menu at the origin, item positions are plain layer coordinates, the same ones the
    // board is placed in.
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 4);
    MenuCallback tapped = [this](Ref* sender) { menuItemTapCallBack(sender); };
    CustomMenuItemImage* close = manager->createMenuItemAndPosition(
        "IAPcrossbutton.png", "IAPcrossbutton_tap.png", GameManager::kScaleY,
        Vec2(boardX + board.width * 0.46f, board.height / 2 + board.height * 0.44f), tapped, kCloseTag);
    if (close) menu->addChild(close);

    setUpInAppPurchaseItemsOnBoard(storeBoard_, buyPageFullStore);
    // The label exists only on the expiring-offer page and only if its tab was created, so it also
    // serves as the sign that a countdown is needed.
    if (timeLabel_) startCountdown();
}

// Packs, title and tab are children of the popup board and disappear with it. The close and See
// more buttons hang on a menu of the layer itself, so they have to be dealt with separately when
// the board is replaced.
void BlackjackMarket::setupForInsufficientCoinsPop(int kind) {
    GameManager* manager = GameManager::sharedGameManager();
    const Size win = Director::getInstance()->getWinSize();
    popupBoard_ = manager->createSpriteAndSetPosition("outofcredit_base.png", kNoScale,
                                                      Vec2(win.width / 2, win.height / 2), -1);
    if (!popupBoard_) {
        log("BlackjackMarket: no popup board");
        return;
    }
    manager->setMunnalScaleAcceptRadio(popupBoard_);
    addChild(popupBoard_, 2);
    const Size board = scaledSize(popupBoard_);

    Sprite* title = manager->createSpriteAndSetPosition(
        kind == buyPageOutOfCredit ? "outofcredits_nametab.png" : "buymorecredits_nametab.png", kNoScale,
        at(popupBoard_, 0.005f, 0.97f), -1);
    if (title) {
        title->setAnchorPoint(Vec2::ZERO);
        popupBoard_->addChild(title, 3);
    }
    // The popup knows just two looks: the expiring offer with its clock and the 200 badge, and the
    // special offer with the 100 badge for every other style.
    const bool offer = pageStyle_ == buyPageOfferExpire;
    Sprite* tab = manager->createSpriteAndSetPosition(
        offer ? "timeremaining_tab.png" : "specialoffer_tab.png", kNoScale, at(popupBoard_, 0.5f, 0.82f), -1);
    if (tab) {
        popupBoard_->addChild(tab, 3);
        Sprite* bonus = manager->createSpriteAndSetPosition(offer ? "200bonus.png" : "100bonus.png", kNoScale,
                                                            at(tab, -0.10f, 0.5f), -1);
        if (bonus) tab->addChild(bonus, 1);
        if (offer) {
            const float x =
                title ? title->getContentSize().width * 0.75f : tab->getContentSize().width * 0.75f;
            timeLabel_ =
                manager->createLabelAndSetPosition("00:00:00", kFont, 30, Color3B::WHITE,
                                                   Vec2(x, tab->getContentSize().height / 2), kNoScale, -1);
            if (timeLabel_) tab->addChild(timeLabel_, 1);
        }
    }

    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 4);
    MenuCallback tapped = [this](Ref* sender) { menuItemTapCallBack(sender); };
    const Vec2 centre = popupBoard_->getPosition();
    popupCloseItem_ = manager->createMenuItemAndPosition(
        "closebutton.png", "closebutton.png", GameManager::kScaleX,
        Vec2(centre.x + board.width * 0.43f, centre.y + board.height * 0.53f), tapped, kCloseTag);
    if (popupCloseItem_) menu->addChild(popupCloseItem_);
    CustomMenuItemImage* seeMore = manager->createMenuItemAndPosition(
        "seemorebutton.png", "seemorebutton_tap.png", GameManager::kScaleY,
        Vec2(centre.x, centre.y - board.height * 0.52f), tapped, kSeeMoreTag);
    if (seeMore) menu->addChild(seeMore);

    setUpInAppPurchaseItemsOnBoard(popupBoard_, kind);
    if (timeLabel_) startCountdown();
}

// Adds one sprite per pack tag, each with its own buy button. The full store starts at kFirstTag;
// the popup starts at kFirstCompactTag and uses the images whose names carry the compact prefix.
void BlackjackMarket::setUpInAppPurchaseItemsOnBoard(Sprite* board, int kind) {
    if (!board) return;
    GameManager* manager = GameManager::sharedGameManager();
    const bool full = kind == buyPageFullStore;
    const Size boardSize = board->getContentSize();
    MenuCallback tapped = [this](Ref* sender) { menuItemTapCallBack(sender); };
    int row = 0;
    for (int tag = full ? coin_packs::kFirstTag : coin_packs::kFirstCompactTag; tag <= coin_packs::kLastTag;
         ++tag, ++row) {
        const std::string image =
            full ? getPurchaseItemImage(tag) : kCompactPrefix + getPurchaseItemImage(tag);
        Sprite* pack = manager->createSpriteAndSetPosition(image, kNoScale, Vec2::ZERO, tag);
        if (!pack) {
            log(" missing image %s ", image.c_str());
            // The row still advances, so a missing image leaves a gap and the other packs keep
            // their places.
            continue;
        }
        const Size size = pack->getContentSize();
        if (full) {
            // Rows are stacked upwards from the bottom of the board: packs 100 high are centred at
            // 105, 205, 305 and so on.
            pack->setPosition(boardSize.width / 2, size.height * (1.05f + row));
        } else {
            // Packs run from the right edge to the left: the first is centred 0.57 of its width
            // from the edge, the next 1.57.
            pack->setPosition(boardSize.width - size.width * (0.57f + row), boardSize.height * 0.37f);
        }
        board->addChild(pack, 1);
        Menu* menu = Menu::create();
        menu->setPosition(Vec2::ZERO);
        pack->addChild(menu, 1);
        // The button carries the pack's tag, which is how menuItemTapCallBack knows what to buy.
        CustomMenuItemImage* buy = manager->createMenuItemAndPosition(
            "iapbuybutton.png", "iapbuybutton_tap.png", kNoScale,
            full ? at(pack, 0.85f, 0.45f) : at(pack, 0.5f, 0.05f), tapped, tag);
        if (buy) menu->addChild(buy);
    }
}

// A tap that arrives once closing has begun is dropped, so it can neither start a purchase nor
// rebuild the board.
void BlackjackMarket::menuItemTapCallBack(Ref* sender) {
    auto* item = dynamic_cast<Node*>(sender);
    if (!item || closing_) return;
    GameManager::sharedGameManager()->playEffectSound("button_tap.mp3");
    log("barket layer Tag %d ", getTag());
    const int tag = item->getTag();
    if (tag == kCloseTag) {
        // This may release the layer, so no member may be touched after it returns.
        removePopUp(true);
    } else if (tag == kSeeMoreTag) {
        item->setVisible(false);
        if (auto* menuItem = dynamic_cast<MenuItem*>(item)) menuItem->setEnabled(false);
        if (popupCloseItem_) {
            popupCloseItem_->setVisible(false);
            popupCloseItem_->setEnabled(false);
        }
        // Must come before the board is removed: the label is a descendant of the board, and
        // timeLabel_ would otherwise point to a node that may be gone.
        stopCountdown();
        if (popupBoard_) {
            popupBoard_->removeFromParent();
            popupBoard_ = nullptr;
        }
        // The full board goes into this same layer with the same page style, so an expiring offer
        // gets a new label and its countdown starts again.
        createComponent(buyPageFullStore);
    } else if (coin_packs::isPackTag(tag)) {
        IAPHandler::getInstance()->makePurchase(tag, pageStyle_, false);
    }
}

void BlackjackMarket::startCountdown() {
    // The scheduled call first fires after a second; this one replaces the "00:00:00" placeholder
    // right away.
    updatorForTime(0);
    schedule([this](float dt) { updatorForTime(dt); }, 1.0f, kCountdownKey);
}

void BlackjackMarket::stopCountdown() {
    unschedule(kCountdownKey);
    if (timeLabel_) {
        timeLabel_->removeFromParent();
        timeLabel_ = nullptr;
    }
}

// The elapsed time is ignored: the text is read afresh from the bonus timer at each tick, so late
// ticks add up to no error.
void BlackjackMarket::updatorForTime(float) {
    const std::string left = bonusTimer_->getLeftTimeOfferExprieIAP();
    log("current time Left for hourly bonus = %s", left.c_str());
    if (timeLabel_) timeLabel_->setString(left);
}

// The close button and the back key both end here, and closing_ lets only the first call through.
// The argument is not used.
void BlackjackMarket::removePopUp(bool) {
    if (closing_) return;
    closing_ = true;
    // Kept alive until the end: the opener's deal offer runs while the store still hangs on it.
    RefPtr<BlackjackMarket> self(this);
    // The store stops listening before the screen below starts again, so the two do not both
    // answer the back key.
    setKeyBackEnable(false);
    ZRVDeal::getInstance()->setDealData(5);
    Node* parent = getParent();
    // The parent is reached through its tag and interfaces, without naming the screen's class. A
    // table is also told that the store is closing; the lobby only gets its back key back. Under
    // another parent the layer is simply removed.
    if (parent && parent->getTag() == back_key::kTableTag) {
        if (auto* screen = dynamic_cast<BackKeyScreen*>(parent)) screen->setKeyBackEnable(true);
        if (auto* table = dynamic_cast<StoreClosingListener*>(parent)) table->checkInAppPuchaseCoin(true);
    } else if (parent && parent->getTag() == back_key::kLobbyTag) {
        if (auto* screen = dynamic_cast<BackKeyScreen*>(parent)) screen->setKeyBackEnable(true);
    }
    removeFromParent();
}

void BlackjackMarket::setKeyBackEnable(bool enable) {
    if (enable && keyListener_) return;  // already listening: keep its place among the listeners
    back_key::resetListener(keyListener_, this, enable,
                            [this](EventKeyboard::KeyCode key, Event* event) { onKeyReleased(key, event); });
}

void BlackjackMarket::onKeyReleased(EventKeyboard::KeyCode key, Event*) {
    if (key != EventKeyboard::KeyCode::KEY_BACK) return;
    log("BlackjackMarket onKeyReleased");
    // A true result means the key press has been dealt with there, and the store stays open.
    if (DataModel::onKeyReleasedBtnHandleWithPops()) return;
    removePopUp(true);
}

bool BlackjackMarket::onTouchBegan(Touch*, Event*) {
    log("touch BlackjackMarket");
    return true;
}
