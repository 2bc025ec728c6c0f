#include "table/GameScene.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "app/GameManager.h"
#include "cards/Card.h"
#include "cards/Deck.h"
#include "commerce/ZRVDeal.h"
#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Button.h"
#include "menus/CardoriaKey.h"
#include "menus/SettingMenu.h"
#include "player/DataModel.h"
#include "player/StoredKeys.h"
#include "services/AppAnalyticsHandler.h"
#include "services/NDKManager.h"
#include "services/ServerData.h"
#include "table/AfterDealOffer.h"
#include "table/BlackJackChip.h"
#include "table/BlackJackUserHand.h"
#include "table/DealerHand.h"
#include "table/DrawCard.h"
#include "table/HandRules.h"
#include "table/HandTypes.h"
#include "table/PieceLayout.h"
#include "table/SeatAnalytics.h"
#include "table/TableExtras.h"
#include "table/UserHand.h"

using namespace engine;

namespace {
const char* const kFont = "fonts/gadugib.ttf";
constexpr int kCardMarker = 18;  // the seats and the dealer continue the deal on landing
constexpr float kCountUpInterval = 0.08f;
constexpr float kBalanceRefreshInterval = 0.5f;
constexpr float kAfterDealDelay = 1.0f;
constexpr size_t kLabelShrinkLength = 13;
constexpr float kShrunkLabelScale = 0.63f;
const char* const kCountUpKey = "count_up";
const char* const kBalanceRefreshKey = "balance_refresh";
const char* const kDealTimerKey = "deal_timer";

struct ButtonArt {
    int tag;
    const char* normal;
    const char* pressed;
    float x, y;  // in design points; buttons of one moment never share a place
};

// Two rows on the bottom panel, right of the balance: the turn's buttons, or betting's, or the
// after-deal choice, or the insurance offer.
constexpr float kRowTop = 112, kRowBottom = 48;
constexpr float kColumn1 = 669, kColumn2 = 812, kColumn3 = 955;
const ButtonArt kActionButtons[] = {
    {kSplitButton, "splitbutton.png", "splitbutton_tap.png", kColumn1, kRowBottom},
    {kStandButton, "standbutton.png", "standbutton_tap.png", kColumn2, kRowTop},
    {kHitButton, "hitbutton.png", "hitbutton_tap.png", kColumn1, kRowTop},
    {kSurrenderButton, "surrenderbutton.png", "surrenderbutton_tap.png", kColumn2, kRowBottom},
    {kDoubleButton, "doublebutton.png", "doublebutton_tap.png", kColumn3, kRowTop},
    {kDealButton, "dealbutton.png", "dealbutton_tap.png", kColumn3, kRowTop},
    {kClearBetsButton, "clearbetsbutton.png", "clearbetsbutton_tap.png", kColumn2, kRowTop},
    {kRebetButton, "rebetbutton.png", "rebetbutton_tap.png", kColumn1, kRowTop},
    {kRebetDoubleButton, "rebet2button.png", "rebet2button_tap.png", kColumn2, kRowTop},
    {kNewGameButton, "newgamebutton.png", "newgamebutton_tap.png", kColumn3, kRowTop},
    {kDeclineButton, "declinebutton.png", "declinebutton_tap.png", kColumn2, kRowTop},
    {kInsuranceButton, "insurebutton.png", "insurebutton_tap.png", kColumn1, kRowTop},
    {kEvenMoneyButton, "evenbutton.png", "evenbutton_tap.png", kColumn1, kRowTop},
    {kDeclineAllButton, "declineallbutton.png", "declineallbutton_tap.png", kColumn3, kRowTop},
    {kHintButton, "hintbutton.png", "hintbutton_tap.png", kColumn3, kRowBottom},
};

GameManager* manager() {
    return GameManager::sharedGameManager();
}
DataModel* dataModel() {
    return DataModel::sharedDataModel();
}
uint64_t balance() {
    return dataModel()->getUserTotalAmount();
}
void playSound(const char* file) {
    manager()->playEffectSound(file);
}

std::string decimal(uint64_t amount) {
    char text[24];
    std::snprintf(text, sizeof text, "%" PRIu64, amount);
    return text;
}

bool isInPlay(const UserHand* hand) {
    return hand && hand->getIsWorking();
}

}  // namespace

// --- creation ---

Scene* GameScene::createScene() {
    Scene* scene = Scene::create();
    scene->setTag(kTag);
    if (GameScene* layer = GameScene::create()) scene->addChild(layer, 0, kTag);
    return scene;
}

GameScene* GameScene::create() {
    return finishCreate(new GameScene());
}

GameScene::GameScene() : hint_([](int min, int max) { return manager()->getRandomNumber(min, max); }) {}

GameScene::~GameScene() {
    if (extras_) removeDealObserver(extras_->observer());
    // The table's sprite sheets are not needed once it closes.
    SpriteFrameCache::getInstance()->removeSpriteFrames();
}

bool GameScene::init() {
    if (!Layer::init()) return false;
    setTag(kTag);
    if (!initializeComponents()) return false;

    // The felt claims every touch that nothing on it took; while the side menu is open, a touch
    // beside it closes it.
    auto* touches = EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](Touch* touch, Event*) {
        if (sideMenuOpen_) {
            const Vec2 point = touch->getLocation();
            engine::log("auto spin tap ::onTouchBegan = {x = %f, y = %f}", point.x, point.y);
            if (!sideMenuPanel_ || !sideMenuPanel_->getBoundingBox().containsPoint(point)) hideSideMenuBtn();
        }
        return true;
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
    setKeyBackEnable(true);
    extras_ = std::make_unique<TableExtras>(*this);
    addDealObserver(extras_->observer());
    return true;
}

bool GameScene::initializeComponents() {
    const Size size = Director::getInstance()->getVisibleSize();
    shoe_ = std::make_unique<Deck>();
    // Without its dealer and seats (their pictures missing) there is no table to play at.
    dealer_ = DealerHand::create();
    if (!dealer_) return false;
    addChild(dealer_, 11);
    for (int i = 0; i < kSeatCount; ++i) {
        BlackJackUserHand* seat = BlackJackUserHand::create();
        if (!seat) return false;
        addChild(seat, 10);
        seats_.push_back(seat);
    }
    shoe_->shuffle();
    resetPositionOfCardAfterPlayedGame();

    const int table = dataModel()->getSelectedTable();
    AppAnalyticsHandler::getInstance()->updateLastPlayTable(table);
    const char* felt = table == 1   ? "gameplayBG.png"
                       : table == 2 ? "game-playbg_blue.png"
                                    : "game-playbg_red.png";
    if (Sprite* background = manager()->createSpriteAndSetPosition(
            felt, GameManager::kScaleX, Vec2(size.width / 2, size.height / 2), -1)) {
        background->setScale(size.width / background->getContentSize().width,
                             size.height / background->getContentSize().height);
        addChild(background, -1);
    }
    bottomPanel_ = manager()->createSpriteAndSetPosition("bottom_panel.png", GameManager::kScaleX,
                                                         Vec2(size.width / 2, 0), -1);
    if (bottomPanel_) {
        bottomPanel_->setAnchorPoint(Vec2(0.5f, 0));
        addChild(bottomPanel_, 1);
    }
    if (Sprite* logo = manager()->createSpriteAndSetPosition("gamelogo.png", GameManager::kScaleX,
                                                             Vec2(size.width * 0.5f, size.height * 0.6f), -1))
        addChild(logo, 0);

    arrow_ = manager()->createSpriteAndSetPosition("arrow.png", GameManager::kScaleX, Vec2::ZERO, -1);
    if (arrow_) {
        arrow_->setVisible(false);
        arrow_->runAction(RepeatForever::create(
            Sequence::create(FadeTo::create(1.0f, 50), FadeTo::create(1.0f, 245), nullptr)));
        addChild(arrow_, 15);
    }

    createComponents();
    initializeChipSet();
    initializeMethod();
    setupUserAmountStats();
    AdvertKeys::kCurrentScene.write(kTag);
    return true;
}

// Menu button, side menu, deal timer and the table limits.
void GameScene::createComponents() {
    const Size size = Director::getInstance()->getVisibleSize();
    auto callback = [this](Ref* sender) { menuCloseCallback(sender); };

    hudMenu_ = Menu::create();
    addChild(hudMenu_, 30);
    menuButton_ = MenuItemImage::create("menubutton.png", "menubutton_tap.png", callback);
    if (menuButton_) {
        menuButton_->setScale(manager()->getScaleForType(GameManager::kScaleY));
        menuButton_->setPosition(42, size.height - 42);
        menuButton_->setTag(kMenuButtonTag);
        hudMenu_->addChild(menuButton_);
    }
    dealTimerButton_ = MenuItemImage::create("deal_timebar.png", "deal_timebar.png", callback);
    if (dealTimerButton_) {
        dealTimerButton_->setPosition(size.width - 110, size.height - 170);
        dealTimerButton_->setTag(kDealTimerTag);
        if (Label* time =
                manager()->createLabelAndSetPosition("00:00:00", kFont, 36, Color3B::WHITE,
                                                     Vec2(dealTimerButton_->getContentSize().width * 0.58f,
                                                          dealTimerButton_->getContentSize().height / 2),
                                                     -1, 1))
            dealTimerButton_->addChild(time);
        // The timer of the limited-time deal shows only while one may be offered.
        dealTimerButton_->setVisible(false);
        hudMenu_->addChild(dealTimerButton_);
        if (ZRVDeal::getInstance()->getCanSetDeal()) startDealTimer();
    }

    sideMenuPanel_ =
        manager()->createSpriteAndSetPosition("menubase.png", GameManager::kScaleY, Vec2::ZERO, -1);
    if (sideMenuPanel_) {
        const Size panel = sideMenuPanel_->getContentSize();
        sideMenuPanel_->setAnchorPoint(Vec2(0, 1));
        sideMenuPanel_->setPosition(8, size.height - 80);
        sideMenuPanel_->setVisible(false);
        addChild(sideMenuPanel_, 31);
        Menu* sideMenu = Menu::create();
        sideMenuPanel_->addChild(sideMenu);
        const struct {
            int tag;
            const char* normal;
            const char* pressed;
            float height;
        } sideButtons[] = {
            {kSideHomeTag, "sidehomebutton.png", "sidehomebutton_tap.png", 0.805f},
            {kSideSettingsTag, "sidesettingbutton.png", "sidesettingbutton_tap.png", 0.585f},
            {kSideChangeTableTag, "sidechangetablebutton.png", "sidechangetablebutton_tap.png", 0.365f},
            {kSideHistoryTag, "sidehistorybutton.png", "sidehistorybutton_tap.png", 0.145f},
        };
        for (const auto& b : sideButtons) {
            MenuItemImage* item = MenuItemImage::create(b.normal, b.pressed, callback);
            if (!item) continue;
            item->setPosition(panel.width / 2, panel.height * b.height);
            item->setTag(b.tag);
            sideMenu->addChild(item);
        }
    }

    // Table limits.
    if (Sprite* bar = manager()->createSpriteAndSetPosition("maxmin_bar.png", GameManager::kScaleY,
                                                            Vec2(278, size.height - 40), -1)) {
        addChild(bar, 2);
        char text[64];
        const int table = dataModel()->getSelectedTable();
        if (table == 1)
            std::snprintf(text, sizeof text, "MIN  $%d\nMAX  $%lld", 10, 1000LL);
        else if (table == 2)
            std::snprintf(text, sizeof text, "MIN  $%d\nMAX  $%lld", 50, 5000LL);
        else  // the no-limit table says so, as its card in the table selection does
            std::snprintf(text, sizeof text, "MIN  $%d\nNO MAX", 100);
        const Size barSize = bar->getContentSize();
        if (Label* limits = manager()->createLabelAndSetPosition(
                text, kFont, 30, Color3B::WHITE, Vec2(barSize.width / 2, barSize.height / 2), -1, -1)) {
            limits->setFitWidth(barSize.width * 0.9f / limits->getScaleX());
            bar->addChild(limits);
        }
    }
}

// Four chips in a rising row on the bottom panel, the table's largest first (chip 4 on the left).
void GameScene::initializeChipSet() {
    const Size size = Director::getInstance()->getVisibleSize();
    const float panelWidth = bottomPanel_ ? bottomPanel_->getBoundingBox().size.width : size.width;
    const float panelHeight = bottomPanel_ ? bottomPanel_->getBoundingBox().size.height : 150;
    const float panelLeft = bottomPanel_ ? bottomPanel_->getBoundingBox().getMinX() : 0;
    Vec2 position(panelLeft + panelWidth * 0.04f + 30, panelHeight * 0.70f);
    const float drops[] = {0.51f, 0.39f, 0.05f};
    for (int number = 4; number >= 1; --number) {
        BlackJackChip* chip =
            BlackJackChip::create(dataModel()->getImageOfChip(number), dataModel()->getTapImageOfChip(number),
                                  1, position, dataModel()->getChipTag(number));
        if (!chip) continue;
        addChild(chip, 5);
        chips_.push_back(chip);
        const Size chipSize = chip->getBoundingBox().size;
        if (number > 1)
            position = Vec2(position.x + chipSize.width, position.y - drops[4 - number] * chipSize.height);
    }
    // Chip 1, the smallest, is selected when the table opens.
    if (!chips_.empty()) chips_.back()->selectChipAnimation();
}

void GameScene::initializeMethod() {
    actionMenu_ = Menu::create();
    addChild(actionMenu_, 20);
    hintGlow_ =
        manager()->createSpriteAndSetPosition("button_glow.png", GameManager::kScaleY, Vec2::ZERO, -1);
    if (hintGlow_) {
        hintGlow_->setVisible(false);
        addChild(hintGlow_, 19);
    }
    for (const ButtonArt& art : kActionButtons) {
        CardoriaKey* key = CardoriaKey::create(
            art.normal, art.pressed, GameManager::kScaleY, Vec2(art.x, art.y),
            [this](Ref* sender) { menuItemTapCallBack(sender); }, art.tag);
        if (!key) continue;
        actionMenu_->addChild(key);
        actionButtons_[art.tag - TableButtons::kFirstTag] = key;
    }
    hideplayingMenuItems(false);
    showMenuItemAfterAddBetOnBoard(kBetsOnTableSet, false);
}

// Balance panel, card holder, card collector and chip board.
void GameScene::setupUserAmountStats() {
    const Size size = Director::getInstance()->getVisibleSize();
    if (Sprite* panel = manager()->createSpriteAndSetPosition("currentbalance.png", GameManager::kScaleY,
                                                              Vec2(440, 80), -1)) {
        addChild(panel, 6);
        const Size panelSize = panel->getContentSize();
        // Coin and "BALANCE" are printed on the panel's left and top; the amount sits in its well.
        const Vec2 well(panelSize.width * 0.49f, panelSize.height * 0.38f);
        if (Sprite* inner = manager()->createSpriteAndSetPosition("balancebutton.png", -1, well, -1)) {
            inner->setScale(0.75f);
            panel->addChild(inner);
        }
        balanceLabel_ = manager()->createLabelAndSetPosition(DataModel::getNumString(balance()), kFont, 36,
                                                             Color3B::WHITE, well, -1, -1);
        if (balanceLabel_) panel->addChild(balanceLabel_, 1);
        Menu* buyMenu = Menu::create();
        panel->addChild(buyMenu, 2);
        if (MenuItemImage* buy = MenuItemImage::create("buychipsbutton.png", "buychipsbutton_tap.png",
                                                       [this](Ref* sender) { menuCloseCallback(sender); })) {
            buy->setScale(0.8f);
            buy->setPosition(panelSize.width * 0.86f, panelSize.height * 0.42f);
            buy->setTag(kBuyChipsTag);
            buyMenu->addChild(buy);
            // However long the balance grows, it stays in its well, clear of BUY.
            balanceRoom_ = 2 * (buy->getBoundingBox().getMinX() - well.x) - 8;
            if (balanceLabel_) balanceLabel_->setFitWidth(balanceRoom_ / balanceLabel_->getScaleX());
        }
    }

    // The shoe's top card and the collector's pile sit in the windows of their trays.
    const Vec2 holderAt(size.width - 72, size.height - 74), collectorAt(142, size.height - 74);
    if (Sprite* holder =
            manager()->createSpriteAndSetPosition("card-holder.png", GameManager::kScaleY, holderAt, -1)) {
        addChild(holder, 3);
        shoeSprite_ = manager()->createSpriteAndSetPosition("card_back.png", GameManager::kScaleX,
                                                            holderAt + Vec2(-2, 6), -1);
        if (shoeSprite_) {
            shoeSprite_->setScale(shoeSprite_->getScale() * 0.72f);
            shoeSprite_->setRotation(-8);
            addChild(shoeSprite_, 4);
        }
    }
    if (Sprite* collector = manager()->createSpriteAndSetPosition("card-collector.png", GameManager::kScaleY,
                                                                  collectorAt, -1)) {
        addChild(collector, 3);
        collectorSprite_ = manager()->createSpriteAndSetPosition("card_back.png", GameManager::kScaleX,
                                                                 collectorAt + Vec2(0, 8), -1);
        if (collectorSprite_) {
            collectorSprite_->setScale(collectorSprite_->getScale() * 0.72f);
            collectorSprite_->setRotation(6);
            addChild(collectorSprite_, 4);
        }
    }
    if (Sprite* board = manager()->createSpriteAndSetPosition("chipsetBoard.png", GameManager::kScaleY,
                                                              Vec2(size.width / 2, size.height - 36), -1))
        addChild(board, 2);

    startBalanceRefresh();
}

// --- seats and geometry ---

BlackJackUserHand* GameScene::getSeat(int index) const {
    return index >= 0 && index < kSeatCount ? seats_[index] : nullptr;
}

Vec2 GameScene::seatHome(int index) const {
    const Size size = Director::getInstance()->getVisibleSize();
    static const float kX[kSeatCount] = {0.85f, 0.5f, 0.15f};
    static const float kY[kSeatCount] = {0.43f, 0.28f, 0.43f};
    return Vec2(size.width * kX[index], size.height * kY[index]);
}

void GameScene::resetPositionOfCardAfterPlayedGame() {
    const Size size = Director::getInstance()->getVisibleSize();
    dealer_->setCardPosition(Vec2(size.width * 0.5f, size.height * 0.78f));
    for (int i = 0; i < kSeatCount; ++i) seats_[i]->getFirstHand()->setPositionOnBetBG(seatHome(i));
}

void GameScene::setPositionOfArrow(const Vec2& position) {
    if (!arrow_) return;
    std::vector<UserHand*> hands;
    for (BlackJackUserHand* seat : seats_) {
        hands.push_back(seat->getFirstHand());
        hands.push_back(seat->getSecondHand());
    }
    piece_layout::pointArrowAt(arrow_, position, manager()->getCardHeight(), hands);
    arrow_->setVisible(true);
}

int GameScene::firstSeatInPlay() const {
    for (int i = 0; i < kSeatCount; ++i)
        if (seats_[i]->getcurrentHandWorking()) return i;
    return -1;
}

// The first seat after `after` whose first hand is in play; 3 (the dealer) when none is.
int GameScene::firstSeatWithFirstHandInPlay(int after) const {
    for (int i = after + 1; i < kSeatCount; ++i)
        if (isInPlay(seats_[i]->getFirstHand())) return i;
    return kDealerIndex;
}

UserHand* GameScene::getCurrentHand() const {
    const int seat = firstSeatInPlay();
    if (seat < 0) return nullptr;
    UserHand* first = seats_[seat]->getFirstHand();
    return isInPlay(first) ? first : seats_[seat]->getSecondHand();
}

bool GameScene::hasPair(BlackJackUserHand* seat) const {
    UserHand* first = seat->getFirstHand();
    if (first->getCardCount() < 2) return false;
    return first->getCard(0)->getCardValueAccordingToCardoriaRules() ==
           first->getCard(1)->getCardValueAccordingToCardoriaRules();
}

Card* GameScene::dealFromShoe() {
    return shoe_->dealCard();
}

Card* GameScene::dealToHand(int seatIndex, int hand) {
    Card* card = dealFromShoe();
    if (card && hand >= 0)
        observers_.notify([&](DealObserver& o) { o.cardDealt(seatIndex, hand, *card, true); });
    return card;
}

int GameScene::handInPlay(int seatIndex) const {
    BlackJackUserHand* seat = getSeat(seatIndex);
    if (!seat) return -1;
    if (seat->getFirstHand()->getIsWorking()) return 0;
    return seat->getSecondHand()->getIsWorking() ? 1 : -1;
}

void GameScene::dealerCardDrawn(Card* card) {
    if (card) observers_.notify([card](DealObserver& o) { o.cardDealt(kDealerIndex, 0, *card, true); });
}

void GameScene::turnHoleCard(const std::function<void(int)>& continuation, bool play) {
    if (Card* hole = dealer_->getCard(1))
        observers_.notify([hole](DealObserver& o) { o.holeCardTurned(*hole); });
    dealer_->openflipCardinDealerHand(continuation, play);
}

void GameScene::reportSettled(int seatIndex, int hand, uint64_t insurancePayout) {
    if (handReported_[seatIndex][hand]) return;
    handReported_[seatIndex][hand] = true;
    UserHand* played = hand == 0 ? seats_[seatIndex]->getFirstHand() : seats_[seatIndex]->getSecondHand();
    DealObserver::Settlement settlement;
    settlement.seat = seatIndex;
    settlement.hand = hand;
    settlement.status = played->getStatus();
    settlement.stake = handStake_[seatIndex][hand];
    // After its result a hand's amount at stake is what it paid back.
    settlement.payout = played->getTotalAmountOfBet();
    settlement.insurancePayout = insurancePayout;
    observers_.notify([&settlement](DealObserver& o) { o.handSettled(settlement); });
}

void GameScene::reportBust(int seatIndex, int hand) {
    BlackJackUserHand* seat = getSeat(seatIndex);
    if (!seat || hand < 0) return;
    UserHand* played = hand == 0 ? seat->getFirstHand() : seat->getSecondHand();
    if (played->getStatus() == kCardStatusBust) reportSettled(seatIndex, hand, 0);
}

Card* GameScene::biasedCard(BlackJackUserHand* seat, int pass) {
    // The card a normal draw would give is used up unseen; scripted cards stay for the cards shown.
    shoe_->discardCard();
    const int suit = manager()->getRandomNumber(0, 3);
    if (pass == 0) return shoe_->dealCardUsed(suit, suit);
    Card* first = seat->getFirstHand()->getCard(0);
    if (first != nullptr && first->getValue() == 1)
        return shoe_->dealCardUsed(manager()->getRandomNumber(1, 3), suit);
    return shoe_->dealCardUsed(0, suit);
}

// --- the view ---

TableView GameScene::view() const {
    TableView view;
    switch (phase_) {
        case Phase::Betting:
            view.phase = TableView::Phase::Betting;
            break;
        case Phase::Dealing:
            view.phase = TableView::Phase::Dealing;
            break;
        case Phase::Insurance:
            view.phase = TableView::Phase::InsuranceOffer;
            break;
        case Phase::PlayerTurns:
            view.phase = TableView::Phase::HandTurn;
            break;
        case Phase::DealerTurn:
            view.phase = TableView::Phase::DealerTurn;
            break;
        case Phase::Settled:
            view.phase = TableView::Phase::Settled;
            break;
        case Phase::Clearing:
            view.phase = TableView::Phase::Clearing;
            break;
    }
    for (int i = 0; i < kSeatCount; ++i) {
        TableView::SeatView& seatView = view.seats[size_t(i)];
        UserHand* first = seats_[i]->getFirstHand();
        UserHand* second = seats_[i]->getSecondHand();
        seatView.stake = first->getBetAmount();
        seatView.dealt = dealtSeat_[i] && phase_ != Phase::Betting;
        for (UserHand* hand : {first, second}) {
            if (hand == second && hand->getCardCount() == 0) break;
            TableView::HandView handView;
            TableView::fillCards(handView, *hand);
            handView.status = hand->getStatus();
            handView.stake = hand->getBetAmount();
            handView.atStake = hand->getTotalAmountOfBet();
            handView.inPlay = hand->getIsWorking();
            handView.doubled = hand->hasDoubleChips();
            handView.insurance = hand->getInsuranceChoice();
            seatView.hands.push_back(std::move(handView));
        }
    }
    if (phase_ == Phase::PlayerTurns) {
        view.currentSeat = firstSeatInPlay();
        view.currentHand = handInPlay(view.currentSeat);
    } else if (phase_ == Phase::Insurance) {
        // The offer goes seat by seat to the first hand still to answer.
        for (int i = 0; i < kSeatCount && view.currentSeat < 0; ++i) {
            UserHand* first = seats_[i]->getFirstHand();
            if (isInPlay(first) && first->getInsuranceChoice() == 0) view.currentSeat = i;
        }
        if (view.currentSeat >= 0) view.currentHand = 0;
    }
    const std::vector<Card*>& dealerCards = dealer_->getCards();
    const std::vector<DrawCard*> dealerSprites = dealer_->getCardSprites();
    view.holeCardShown =
        dealerCards.size() > 1 && dealerSprites.size() > 1 && dealerSprites[1]->isFaceShown();
    std::vector<Card*> shown;
    for (size_t i = 0; i < dealerCards.size(); ++i) {
        if (i == 1 && !view.holeCardShown) continue;
        shown.push_back(dealerCards[i]);
        view.dealerCards.push_back(TableView::cardOf(dealerCards[i]));
    }
    if (!dealerCards.empty()) view.dealerUpCard = TableView::cardOf(dealerCards[0]);
    if (view.holeCardShown) view.dealerHoleCard = TableView::cardOf(dealerCards[1]);
    view.dealerTotal = blackjackTotal(shown);
    view.offered = buttons_.shownTags();
    view.busy = actionRunning_;
    view.balance = balance();
    return view;
}

// --- action buttons ---

CardoriaKey* GameScene::getActionButton(int tag) const {
    return TableButtons::isActionTag(tag) ? actionButtons_[tag - TableButtons::kFirstTag] : nullptr;
}

void GameScene::setActionButtonShown(int tag, bool shown) {
    if (!TableButtons::isActionTag(tag)) return;
    if (shown)
        buttons_.show(tag);
    else
        buttons_.hide(tag);
    if (CardoriaKey* key = getActionButton(tag)) {
        key->setVisible(shown);
        key->setEnabled(shown);
    }
}

void GameScene::showPlayingMenuItem(int tag) {
    setActionButtonShown(tag, true);
}

void GameScene::hideMenuItemWithIndex(int tag) {
    setActionButtonShown(tag, false);
}

void GameScene::hideplayingMenuItems(bool) {
    for (int tag = TableButtons::kFirstTag; tag <= TableButtons::kLastTag; ++tag)
        setActionButtonShown(tag, false);
}

void GameScene::applyButtonChange(const TableButtons::Change& change) {
    for (int tag : change.hide) hideMenuItemWithIndex(tag);
    for (int tag : change.show) showPlayingMenuItem(tag);
}

void GameScene::showMenuItemAfterAddBetOnBoard(int set, bool hideMode) {
    applyButtonChange(TableButtons::changeOf(set, hideMode));
}

void GameScene::menuItemTapCallBack(Ref* sender) {
    auto* item = dynamic_cast<MenuItem*>(sender);
    if (!item) return;
    // Taps that came while this one waited are spent with it, on this button and on every other
    // action button: they were aimed at the hand this tap acts on, not at whatever comes next.
    spendWaitingTaps();
    act(item->getTag());
}

void GameScene::spendWaitingTaps() {
    for (CardoriaKey* key : actionButtons_) {
        if (!key) continue;
        key->stopAllActions();
        key->setScale(key->getBaseScale());
    }
}

GameScene::ActResult GameScene::act(int tag) {
    if (!TableButtons::isActionTag(tag)) return ActResult::NotAButton;
    // A tap's handler runs 0.3 s after the tap: by then an earlier handler may have hidden this
    // button, or an action's cards may still be flying. Either way this tap is spent.
    if (!buttons_.isShown(tag)) return ActResult::Hidden;
    if (actionRunning_) return ActResult::Busy;
    // A direct call spends the taps still waiting as a tap's handler does.
    spendWaitingTaps();
    if (hintGlow_ && hintGlow_->isVisible()) {
        hintGlow_->stopAllActions();
        hintGlow_->setVisible(false);
    }
    if (tag != kDealButton && tag != kClearBetsButton) playSound("button_tap.mp3");
    switch (tag) {
        case kSplitButton:
            clickOnSplitBtn();
            break;
        case kStandButton:
            if (phase_ == Phase::PlayerTurns && firstSeatInPlay() >= 0) {
                const int seatIndex = firstSeatInPlay();
                const int hand = handInPlay(seatIndex);
                observers_.notify([&](DealObserver& o) { o.actionTaken(seatIndex, hand, kStandButton, 0); });
            }
            clickOnStandBtn();
            break;
        case kHitButton:
            clickOnHitBtn();
            break;
        case kSurrenderButton:
            clickOnSurrenderBtn();
            break;
        case kDoubleButton:
            clickOnDoublingDownBtn();
            break;
        case kDealButton:
            clickOnDealBtn(true);
            break;
        case kClearBetsButton:
            clickOnclearDealBtn();
            break;
        case kRebetButton:
            clickOnRepeatDealBtn();
            break;
        case kRebetDoubleButton:
            clickOnRebetDoubleBtn();
            break;
        case kNewGameButton:
            clickOnNewGameBtn();
            break;
        case kDeclineButton:
            if (clickOnInsuranceBtn(2)) endInsuranceOffer();
            break;
        case kInsuranceButton:
            if (clickOnInsuranceBtn(1)) endInsuranceOffer();
            break;
        case kEvenMoneyButton:
            if (clickOnInsuranceBtn(3)) endInsuranceOffer();
            break;
        case kDeclineAllButton:
            if (phase_ == Phase::Insurance)
                for (int i = 0; i < kSeatCount; ++i) {
                    UserHand* first = seats_[i]->getFirstHand();
                    if (!isInPlay(first) || first->getInsuranceChoice() != 0) continue;
                    const auto offer = first->getBlackjackValue() == 21 ? DealObserver::Offer::EvenMoney
                                                                        : DealObserver::Offer::Insurance;
                    observers_.notify([&](DealObserver& o) { o.insuranceAnswered(i, offer, false, 0); });
                }
            endInsuranceOffer();
            break;
        case kHintButton: {
            if (UserHand* hand = getCurrentHand()) clickOnHintHelpBtn(hand->getBlackjackValue());
            break;
        }
        default:
            break;
    }
    if (tag != kHintButton) hint_.clear();
    return ActResult::Acted;
}

// --- betting ---

void GameScene::allChipSetIconStatus(bool visible) {
    for (BlackJackChip* chip : chips_) {
        chip->setVisible(visible);
        chip->setTouchEnabled(visible);
    }
}

void GameScene::chipSetMenuItemCallBack(BlackJackChip* chip, const Vec2& location) {
    if (!chip || phase_ != Phase::Betting) return;
    if (location == Vec2::ZERO) {
        playSound("chips_collect.mp3");
        dataModel()->setSelectedChipValue(chip->getChipValue());
        for (BlackJackChip* other : chips_) other->stopAnimation();
        return;  // the chip then pulses itself
    }
    for (BlackJackUserHand* seat : seats_) {
        UserHand* first = seat->getFirstHand();
        ui::Button* circle = first->getBetCircle();
        if (!circle || !circle->hitTest(location)) continue;
        playSound("chips_collect.mp3");
        first->chipsAddOnBetAmountCallback(uint64_t(chip->getChipValue()));
        if (Sprite* glow = first->getCircleGlow()) glow->setVisible(false);
        return;
    }
}

void GameScene::chipMovingCheckBetCirclePosition(const Vec2& location) {
    bool found = false;
    for (BlackJackUserHand* seat : seats_) {
        UserHand* first = seat->getFirstHand();
        ui::Button* circle = first->getBetCircle();
        Sprite* glow = first->getCircleGlow();
        if (!circle || !glow) continue;
        const bool over = !found && circle->hitTest(location);
        glow->setVisible(over);
        found = found || over;
    }
}

void GameScene::clickOnDealBtn(bool playSoundOfDeal) {
    if (phase_ != Phase::Betting) return;
    UserDefault* store = UserDefault::getInstance();
    SeatAnalytics* analytics = SeatAnalytics::getInstance();
    bool anyBet = false;
    for (BlackJackUserHand* seat : seats_) {
        const uint64_t bet = seat->getFirstHand()->getBetAmount();
        if (bet == 0) continue;
        anyBet = true;
        if (bet >= uint64_t(dataModel()->getChipTag(4))) dataModel()->setMaxChipBetPlaced(true);
        if (bet > analytics->getMaximumBetAmount()) analytics->setMaximumBetAmount(bet);
        AppAnalyticsHandler::getInstance()->setlast_bet_amt(bet);
    }
    if (!anyBet) {
        seats_[1]->getFirstHand()->showNoteBox(kNoStakeNote);
        return;
    }
    uint64_t sum = 0;
    int firstSeat = -1;
    const bool hideTapHints = AnalyticsKeys::kTapHereShown.read(store) <= 6;
    for (int i = 0; i < kSeatCount; ++i) {
        BlackJackUserHand* seat = seats_[i];
        UserHand* first = seat->getFirstHand();
        seat->setTouchEnabledForBetAmountBG(false);
        const uint64_t bet = first->getBetAmount();
        sum += bet;
        if (hideTapHints && first->getTapHint()) first->getTapHint()->setVisible(false);
        dealtSeat_[i] = bet != 0;
        placedStake_[i] = bet;
        if (bet == 0) continue;
        analytics->updateTotalGamesPlayed();
        if (firstSeat < 0) firstSeat = i;
    }
    hideplayingMenuItems(false);
    allChipSetIconStatus(false);
    if (sum != 0) analytics->updateTotalBetAmount(sum);
    if (playSoundOfDeal) playSound("card_deal.mp3");
    lastPayout_ = 0;
    phase_ = Phase::Dealing;
    handReported_ = {};
    for (int i = 0; i < kSeatCount; ++i) handStake_[i] = {placedStake_[i], 0};
    dealInPlay_ = true;
    const uint64_t balanceNow = balance();
    observers_.notify([this, balanceNow](DealObserver& o) { o.dealBegan(placedStake_, balanceNow); });
    showCardsOnTable(firstSeat, 0);
}

void GameScene::clickOnclearDealBtn() {
    if (phase_ != Phase::Betting) return;
    for (BlackJackUserHand* seat : seats_) {
        UserHand* first = seat->getFirstHand();
        const uint64_t bet = first->getBetAmount();
        if (bet != 0) dataModel()->updateUserTotalAmount(bet, DataModel::kAddAmount, BalanceReason::Refund);
        first->removeOfBetChipsOnBard(UserHand::kRemoveStakeAndChips);
        first->setBetAmount(0);
        first->setTotalAmountOfBet(0);
    }
    refreshBalanceLabel();
    playSound("card_clear.mp3");
}

void GameScene::enterBetting() {
    phase_ = Phase::Betting;
    allChipSetIconStatus(true);
    showMenuItemAfterAddBetOnBoard(kBetsOnTableSet, false);
    for (BlackJackUserHand* seat : seats_) seat->setTouchEnabledForBetAmountBG(true);
}

void GameScene::rebet(int button) {
    hideplayingMenuItems(false);
    phase_ = Phase::Clearing;
    loadNewStateOfGame([this, button] {
        // A rebet repeats the stake the player placed, within the table's limit: even money
        // doubled the stake on the hand, and repeating that would stake past the maximum.
        const uint64_t limit = HandRules::tableBetLimit(dataModel()->getSelectedTable());
        for (int i = 0; i < kSeatCount; ++i)
            if (dealtSeat_[i]) seats_[i]->getFirstHand()->setBetAmount(std::min(placedStake_[i], limit));
        bool placed = false;
        for (BlackJackUserHand* seat : seats_) placed = seat->setupforNewDeal(button) || placed;
        refreshBalanceLabel();
        phase_ = Phase::Betting;
        if (!placed) {
            enterBetting();
            return;
        }
        clickOnDealBtn(false);
    });
}

void GameScene::clickOnRepeatDealBtn() {
    rebet(BlackJackUserHand::kRebetButton);
}

void GameScene::clickOnRebetDoubleBtn() {
    rebet(BlackJackUserHand::kRebetTwiceButton);
}

void GameScene::clickOnNewGameBtn() {
    hideplayingMenuItems(false);
    phase_ = Phase::Clearing;
    loadNewStateOfGame([this] {
        for (BlackJackUserHand* seat : seats_) seat->setupforNewDeal(BlackJackUserHand::kNewGameButton);
        enterBetting();
    });
}

// --- the deal ---

void GameScene::showCardsOnTable(int seatIndex, int pass) {
    if (seatIndex == kDealerIndex) {
        Card* card = dealFromShoe();
        dealer_->addCard(card);
        if (card) observers_.notify([&](DealObserver& o) { o.cardDealt(kDealerIndex, 0, *card, pass == 0); });
        if (pass == 0) {
            dealer_->addCardOnCardoriaBoard(
                card, kCTypeDealer, shoeSprite_, kCardMarker,
                [this] {
                    const int seat = firstSeatWithFirstHandInPlay(-1);
                    if (seat != kDealerIndex) showCardsOnTable(seat, 1);
                },
                false);
        } else {
            dealer_->addCardOnCardoriaBoard(
                card, kCTypeDealer, shoeSprite_, kCardMarker, [this] { showAllHandStatus(); }, true);
        }
        return;
    }
    BlackJackUserHand* seat = getSeat(seatIndex);
    if (!seat) return;
    const int nextSeat = firstSeatWithFirstHandInPlay(seatIndex);
    // Deal biasing decides at a seat's first card whether its two cards are picked to make a
    // natural.
    if (pass == 0) seat->setBiasFlag(ServerData::getInstance()->doBiasing());
    Card* card = seat->getBiasFlag() && pass <= 1 ? biasedCard(seat, pass) : dealFromShoe();
    if (card) observers_.notify([&](DealObserver& o) { o.cardDealt(seatIndex, 0, *card, true); });
    seat->getFirstHand()->addCard(card);
    seat->addCardOnCardoriaBoard(card, kCTypeFirstHand, nextSeat, pass, shoeSprite_, kCardMarker, false);
}

void GameScene::showAllHandStatus() {
    bool decisionNeeded = false;
    for (BlackJackUserHand* seat : seats_) {
        UserHand* first = seat->getFirstHand();
        if (isInPlay(first) && first->getBlackjackValue() != 21) decisionNeeded = true;
    }
    const int dealerTotal = dealer_->getBlackjackValue();
    Card* upCard = dealer_->getCard(0);
    if (decisionNeeded) {
        if (upCard && upCard->getValue() == 1) {
            phase_ = Phase::Insurance;
            offerInsurance(firstSeatWithFirstHandInPlay(-1));
        } else if (dealerTotal != 21) {
            beginPlayerTurns();
        } else {
            // A dealer blackjack under a ten-valued card ends the deal before anybody acts.
            hideplayingMenuItems(false);
            if (arrow_) arrow_->setVisible(false);
            for (BlackJackUserHand* seat : seats_) seat->getFirstHand()->setIsWorking(false);
            phase_ = Phase::DealerTurn;
            turnHoleCard([this](int total) { settleSeats(total, false, false); }, false);
        }
        return;
    }
    // Every seat in play holds a blackjack: nobody acts.
    hideplayingMenuItems(false);
    for (BlackJackUserHand* seat : seats_) seat->getFirstHand()->setIsWorking(false);
    if (arrow_) arrow_->setVisible(false);
    phase_ = Phase::DealerTurn;
    const int upValue = upCard ? upCard->getValue() : 0;
    if (dealerTotal == 21 || upValue >= 11) {
        turnHoleCard([this](int total) { settleSeats(total, false, false); }, false);
    } else {
        settleSeats(dealerTotal, false, false);
    }
}

void GameScene::beginPlayerTurns() {
    phase_ = Phase::PlayerTurns;
    int current = -1;
    for (int i = 0; i < kSeatCount; ++i) {
        UserHand* first = seats_[i]->getFirstHand();
        if (!isInPlay(first)) continue;
        if (first->getBlackjackValue() == 21) {
            first->setIsWorking(false);  // its blackjack waits for the settlement
        } else if (current < 0) {
            current = i;
        }
    }
    if (current < 0) {
        finishAllHands();
        return;
    }
    setPositionOfArrow(seats_[current]->getFirstHand()->getCardPosition());
    showMenuItemAfterAddBetOnBoard(kFirstDecisionSet, false);
    if (hasPair(seats_[current])) showMenuItemAfterAddBetOnBoard(kSplitAllowedSet, false);
}

// --- insurance ---

void GameScene::offerInsurance(int seatIndex) {
    BlackJackUserHand* seat = getSeat(seatIndex);
    if (!seat) return;
    UserHand* first = seat->getFirstHand();
    setPositionOfArrow(first->getCardPosition());
    showMenuItemAfterAddBetOnBoard(first->getBlackjackValue() == 21 ? kEvenMoneyOfferSet : kInsuranceOfferSet,
                                   false);
}

bool GameScene::clickOnInsuranceBtn(int type) {
    int seatIndex = -1;
    for (int i = 0; i < kSeatCount; ++i) {
        UserHand* first = seats_[i]->getFirstHand();
        if (isInPlay(first) && first->getInsuranceChoice() == 0) {
            seatIndex = i;
            break;
        }
    }
    if (seatIndex < 0) return true;
    UserHand* first = seats_[seatIndex]->getFirstHand();
    const uint64_t stake = first->getBetAmount();
    const DealObserver::Offer offer = type == 3 || (type == 2 && first->getBlackjackValue() == 21)
                                          ? DealObserver::Offer::EvenMoney
                                          : DealObserver::Offer::Insurance;
    if (type == 1) {
        first->addChipsOnBoardDoubleSplitInsuranceWin(UserHand::kChipsInsurance, 0,
                                                      first->getDrawChipsPosition());
    } else if (type == 3) {
        first->addChipsOnBoardDoubleSplitInsuranceWin(UserHand::kChipsEvenMoney, 0,
                                                      first->getDrawChipsPosition());
        if (Label* label = first->getBetLabel()) label->setString(decimal(first->getTotalAmountOfBet()));
    } else {
        first->setInsuranceChoice(2);
    }
    const int choice = first->getInsuranceChoice();
    const uint64_t cost = choice == 1 ? HandRules::insuranceCost(stake) : choice == 3 ? stake : 0;
    observers_.notify(
        [&](DealObserver& o) { o.insuranceAnswered(seatIndex, offer, choice == 1 || choice == 3, cost); });
    refreshBalanceLabel();
    int lastInPlay = -1;
    for (int i = 0; i < kSeatCount; ++i)
        if (isInPlay(seats_[i]->getFirstHand())) lastInPlay = i;
    if (lastInPlay < 0 || seats_[lastInPlay]->getFirstHand()->getInsuranceChoice() != 0) return true;
    for (int i = 0; i < kSeatCount; ++i) {
        UserHand* hand = seats_[i]->getFirstHand();
        if (isInPlay(hand) && hand->getInsuranceChoice() == 0) {
            offerInsurance(i);
            break;
        }
    }
    return false;
}

void GameScene::endInsuranceOffer() {
    if (phase_ != Phase::Insurance) return;
    hideplayingMenuItems(false);
    // The insurance stake is gone either way; a win is paid beside the hand.
    scheduleOnce(
        [this](float) {
            for (BlackJackUserHand* seat : seats_)
                if (seat->getFirstHand()->getInsuranceChoice() == 1)
                    seat->getFirstHand()->removeAllInsuranceChipDeck(false);
        },
        0.5f, "insurance_chips");
    if (dealer_->getBlackjackValue() == 21) {
        for (BlackJackUserHand* seat : seats_) seat->getFirstHand()->setIsWorking(false);
        if (arrow_) arrow_->setVisible(false);
        phase_ = Phase::DealerTurn;
        turnHoleCard([this](int total) { settleSeats(total, false, true); }, false);
        return;
    }
    beginPlayerTurns();
}

// --- the turn ---

void GameScene::showDoubleAndSplitBtnAccToHand(int seatIndex, bool checkSplit) {
    BlackJackUserHand* seat = getSeat(seatIndex);
    if (!seat || !seat->getcurrentHandWorking()) return;
    showMenuItemAfterAddBetOnBoard(kFreshHandSet, false);
    UserHand* first = seat->getFirstHand();
    UserHand* second = seat->getSecondHand();
    if (isInPlay(first))
        setPositionOfArrow(first->getCardPosition());
    else if (isInPlay(second))
        setPositionOfArrow(second->getCardPosition());
    else if (arrow_)
        arrow_->setVisible(false);
    if (checkSplit && hasPair(seat)) showMenuItemAfterAddBetOnBoard(kSplitAllowedSet, false);
}

bool GameScene::checkNextUserHandIsBlackJack() {
    const int seatIndex = firstSeatInPlay();
    if (seatIndex < 0) return false;
    BlackJackUserHand* seat = seats_[seatIndex];
    UserHand* first = seat->getFirstHand();
    UserHand* second = seat->getSecondHand();
    if (isInPlay(first)) {
        if (first->getBlackjackValue() == 21) {
            first->setIsWorking(false);
            return true;
        }
        showDoubleAndSplitBtnAccToHand(seatIndex, true);
        return false;
    }
    if (second->getBlackjackValue() == 21) {
        second->setIsWorking(false);
        return true;
    }
    showDoubleAndSplitBtnAccToHand(seatIndex, false);
    return false;
}

void GameScene::clickOnStandBtn() {
    if (phase_ != Phase::PlayerTurns) return;
    hideMenuItemWithIndex(kSplitButton);
    const int seatIndex = firstSeatInPlay();
    if (seatIndex >= 0) {
        BlackJackUserHand* seat = seats_[seatIndex];
        UserHand* first = seat->getFirstHand();
        UserHand* second = seat->getSecondHand();
        if (isInPlay(first)) {
            first->setIsWorking(false);
            if (isInPlay(second))
                showDoubleAndSplitBtnAccToHand(seatIndex, false);
            else
                showDoubleAndSplitBtnAccToHand(seatIndex + 1, true);
        } else if (isInPlay(second)) {
            second->setIsWorking(false);
            showDoubleAndSplitBtnAccToHand(seatIndex + 1, true);
        }
    }
    for (int i = 0; i < 3; ++i)
        if (!checkNextUserHandIsBlackJack()) break;
    if (firstSeatInPlay() >= 0) return;
    finishAllHands();
}

void GameScene::finishAllHands() {
    if (arrow_) arrow_->setVisible(false);
    hideplayingMenuItems(false);
    bool dealerPlays = false;
    for (BlackJackUserHand* seat : seats_)
        for (UserHand* hand : {seat->getFirstHand(), seat->getSecondHand()}) {
            const int status = hand->getStatus();
            if (hand->getCardCount() > 0 && (status == kCardStatusNone || status == kCardStatusBlackjack))
                dealerPlays = true;
        }
    phase_ = Phase::DealerTurn;
    if (dealerPlays) {
        manageAllHandToastAndPosition(
            [this] { turnHoleCard([this](int total) { settleSeats(total, true, false); }, true); });
        return;
    }
    // Every hand busted or surrendered: the hole card stays down and nothing is left to pay.
    manageAllHandToastAndPosition(nullptr);
    settleSeats(0, false, false);
    setupBribePopup();
}

void GameScene::manageAllHandToastAndPosition(const std::function<void()>& continuation) {
    size_t most = 0;
    bool split = false;
    for (BlackJackUserHand* seat : seats_) {
        most = std::max({most, size_t(seat->getFirstHand()->getCardCount()),
                         size_t(seat->getSecondHand()->getCardCount())});
        if (seat->getSecondHand()->getBlackjackValue() > 0) split = true;
    }
    if (!split && most <= 6) {
        if (continuation) continuation();
        return;
    }
    const Size size = Director::getInstance()->getVisibleSize();
    const float s = 1.0f - 0.02f * float(most);
    const float dx = size.width * (1 - s) / 2;
    const float dy = size.height * (1 - s) / 2;
    Vec2 centreTarget;
    for (int i = 0; i < kSeatCount; ++i) {
        const float k = float(2 - i);
        UserHand* first = seats_[i]->getFirstHand();
        const Vec2 target(first->getPositionX() + k * dx, dy);
        if (i == 1) centreTarget = target;
        for (UserHand* hand : {first, seats_[i]->getSecondHand()}) {
            hand->setScale(s);
            hand->runAction(MoveTo::create(0.3f, target));
        }
    }
    dealer_->setScale(s);
    std::function<void()> next = continuation;
    dealer_->runAction(Sequence::create(MoveTo::create(0.3f, centreTarget), CallFunc::create([next] {
                                            if (next) next();
                                        }),
                                        nullptr));
}

// --- player actions ---

int GameScene::seatForAction() {
    if (phase_ != Phase::PlayerTurns) return -1;
    const int seatIndex = firstSeatInPlay();
    if (seatIndex < 0) return -1;
    showMenuItemAfterAddBetOnBoard(kActionRunningSet, true);
    return seatIndex;
}

bool GameScene::refusedForBalance(BlackJackUserHand* seat) {
    if (seat->getFirstHand()->getBetAmount() <= balance()) return false;
    showMenuItemAfterAddBetOnBoard(kHideSurrenderSet, true);
    showMenuItemAfterAddBetOnBoard(kHitAndStandSet, false);
    seat->getFirstHand()->showNoteBox(kNoBalanceNote);
    openBuyCoinsLayer(kStoreNotEnoughCoins);
    return true;
}

void GameScene::clickOnHitBtn() {
    const int seatIndex = seatForAction();
    if (seatIndex < 0) return;
    BlackJackUserHand* seat = seats_[seatIndex];
    const int handIndex = handInPlay(seatIndex);
    observers_.notify([&](DealObserver& o) { o.actionTaken(seatIndex, handIndex, kHitButton, 0); });
    actionRunning_ = true;
    Card* card = dealToHand(seatIndex, handIndex);
    seat->addNewCardOnUserHand(card, seatIndex, shoeSprite_, [this, seat, seatIndex](int, bool secondHand) {
        actionRunning_ = false;
        reportBust(seatIndex, secondHand ? 1 : 0);
        showMenuItemAfterAddBetOnBoard(kHitAndStandSet, false);
        UserHand* hand = secondHand ? seat->getSecondHand() : seat->getFirstHand();
        if (hand->getBlackjackValue() > 20) clickOnStandBtn();
    });
}

void GameScene::clickOnDoublingDownBtn() {
    const int seatIndex = seatForAction();
    if (seatIndex < 0) return;
    BlackJackUserHand* seat = seats_[seatIndex];
    if (refusedForBalance(seat)) return;
    const int handIndex = handInPlay(seatIndex);
    // The double lays the first hand's stake again; the balance was just found to cover it.
    const uint64_t extra = seat->getFirstHand()->getBetAmount();
    if (handIndex >= 0) handStake_[seatIndex][handIndex] += extra;
    observers_.notify([&](DealObserver& o) { o.actionTaken(seatIndex, handIndex, kDoubleButton, extra); });
    actionRunning_ = true;
    Card* card = dealToHand(seatIndex, handIndex);
    seat->DoublingDownForCurrentDeck(card, shoeSprite_, [this, seatIndex, handIndex] {
        actionRunning_ = false;
        reportBust(seatIndex, handIndex);
        refreshBalanceLabel();
        clickOnStandBtn();
    });
}

void GameScene::clickOnSplitBtn() {
    const int seatIndex = seatForAction();
    if (seatIndex < 0) return;
    BlackJackUserHand* seat = seats_[seatIndex];
    if (refusedForBalance(seat)) return;
    // The split hand is staked with the first hand's stake; the balance was just found to cover it.
    const uint64_t stake = seat->getFirstHand()->getBetAmount();
    handStake_[seatIndex][1] = stake;
    observers_.notify([&](DealObserver& o) { o.actionTaken(seatIndex, 0, kSplitButton, stake); });
    actionRunning_ = true;
    seat->splitModeActiveForCurrentDeck(seatIndex, [this, seat, seatIndex] {
        refreshBalanceLabel();
        // The second hand takes its card first, then the first hand; the first is played first.
        seat->addCardObjectAccToHand(
            dealToHand(seatIndex, 1), kCTypeSecondHand, shoeSprite_, [this, seat, seatIndex] {
                seat->addCardObjectAccToHand(dealToHand(seatIndex, 0), kCTypeFirstHand, shoeSprite_,
                                             [this, seat] {
                                                 actionRunning_ = false;
                                                 if (seat->getFirstHand()->getBlackjackValue() == 21) {
                                                     clickOnStandBtn();
                                                     return;
                                                 }
                                                 showMenuItemAfterAddBetOnBoard(kFreshHandSet, false);
                                                 setPositionOfArrow(seat->getFirstHand()->getCardPosition());
                                             });
            });
    });
}

void GameScene::clickOnSurrenderBtn() {
    const int seatIndex = seatForAction();
    if (seatIndex < 0) return;
    BlackJackUserHand* seat = seats_[seatIndex];
    UserHand* first = seat->getFirstHand();
    UserHand* second = seat->getSecondHand();
    // The hand in play surrenders, and only it: after a split the first hand already stood.
    UserHand* hand = isInPlay(first) ? first : second;
    const int handIndex = hand == first ? 0 : 1;
    observers_.notify([&](DealObserver& o) { o.actionTaken(seatIndex, handIndex, kSurrenderButton, 0); });
    const Vec2 target = dealer_->convertToNodeSpace(hand->convertToWorldSpace(hand->getDrawChipsPosition()));
    dealer_->chipMoveAfterSurrenderTap(hand->getBetAmount() / 2, target);
    hand->setPositionOfHandStatusBG(kCardStatusSurrender, 0, 0, false);
    reportSettled(seatIndex, handIndex, 0);
    seat->checkBetAmountAndWinningAmount(hand->getTotalAmountOfBet(), false);
    if (Label* label = first->getBetLabel())
        label->setString(decimal(first->getTotalAmountOfBet() + second->getTotalAmountOfBet()));
    refreshBalanceLabel();
    clickOnStandBtn();
}

void GameScene::clickOnHintHelpBtn(int total) {
    const int choice = hint_.suggest(total, getPlayingMenuItemVisible(kDoubleButton));
    engine::log("pickRandHintIndex  %d ", hint_.getChoice());
    showHintSignAnimation(HintAdvisor::buttonOf(choice));
}

void GameScene::showHintSignAnimation(int tag) {
    CardoriaKey* key = getActionButton(tag);
    if (!key || !hintGlow_) return;
    const float scale = key->getScale();
    hintGlow_->setPosition(key->getPosition());
    hintGlow_->stopAllActions();
    hintGlow_->setScale(scale);
    hintGlow_->runAction(RepeatForever::create(Sequence::create(
        ScaleTo::create(0.5f, 1.1f * scale), ScaleTo::create(0.5f, 0.95f * scale), nullptr)));
    hintGlow_->setVisible(true);
}

// --- settlement ---

void GameScene::settleSeats(int dealerTotal, bool dealerPlayed, bool payInsurance) {
    const uint64_t before = balance();
    const int dealerStatus = dealer_->getStatus();
    // Each seat dealt in this deal settles once, which also records its stake for the day's
    // challenges once; seats whose every hand busted or surrendered have nothing left to pay.
    for (int i = 0; i < kSeatCount; ++i)
        if (dealtSeat_[i]) seats_[i]->showResultOfHand(dealerTotal, dealerStatus, 0, dealerPlayed);
    std::array<uint64_t, kSeatCount> insured{};
    if (payInsurance) {
        uint64_t insurance = 0;
        for (int i = 0; i < kSeatCount; ++i) {
            UserHand* first = seats_[i]->getFirstHand();
            if (first->getInsuranceChoice() != 1) continue;
            // Insurance cost half the stake (rounded down) and pays 2:1 on it: three times its cost.
            const uint64_t amount = HandRules::insurancePayout(first->getBetAmount());
            first->addChipsOnBoardDoubleSplitInsuranceWin(UserHand::kChipsWin, amount,
                                                          first->getDrawChipsPosition());
            insurance += amount;
            insured[i] = amount;
        }
        dataModel()->updateUserTotalAmount(insurance, DataModel::kAddAmount, BalanceReason::Insurance);
        dealer_->showStatusOfHand(kCardStatusBlackjack);
    }
    for (int i = 0; i < kSeatCount; ++i) {
        if (!dealtSeat_[i]) continue;
        reportSettled(i, 0, insured[i]);
        if (seats_[i]->getSecondHand()->getCardCount() > 0) reportSettled(i, 1, 0);
    }
    const uint64_t after = balance();
    // What this settlement credited; a surrender paid earlier is not counted again.
    lastPayout_ = after > before ? after - before : 0;
    ++finishedDeals_;
    phase_ = Phase::Settled;
    if (dealerPlayed || dealerTotal > 0)
        setUpforByMoreCreditPop(lastPayout_);
    else
        refreshBalanceLabel();
    showMenuItemAfterAddBetOnBoard(kAfterDealSet, false);
    dealInPlay_ = false;
    observers_.notify([after](DealObserver& o) { o.dealEnded(after); });
}

void GameScene::setUpforByMoreCreditPop(uint64_t amount) {
    coinsIncrementAnimation(amount);
    scheduleOnce([this, amount](float) { afterDealOffer(amount); }, kAfterDealDelay, "after_deal_offer");
}

void GameScene::afterDealOffer(uint64_t payout) {
    DataModel* data = dataModel();
    AfterDealOffer::Counters counters;
    counters.gamesWon = AnalyticsKeys::kGamesWon.read();
    counters.maxChipBetPlaced = data->getMaxChipBetPlaced();
    counters.dealBlackjackCount = data->getDealBlackjackCount();
    counters.buyOfferShownCount = data->getBuyOfferShownCount();
    const AfterDealOffer::Choice choice = AfterDealOffer::decide(counters, payout);
    data->setMaxChipBetPlaced(counters.maxChipBetPlaced);
    data->setDealBlackjackCount(counters.dealBlackjackCount);
    data->setBuyOfferShownCount(counters.buyOfferShownCount);
    if (choice == AfterDealOffer::kBuyMoreCredits)
        openBuyCoinsLayer(kStoreBuyMoreCredits);
    else
        setupBribePopup();
}

void GameScene::coinsIncrementAnimation(uint64_t amount) {
    if (amount == 0) return;
    if (!countUp_.start(balance(), amount)) return;
    unschedule(kBalanceRefreshKey);
    unschedule(kCountUpKey);
    playSound("collectCoins.mp3");
    if (balanceLabel_) {
        balanceLabel_->setColor(Color3B::GREEN);
        balanceLabel_->setString(DataModel::getNumString(countUp_.getDisplayed()));
    }
    schedule([this](float dt) { updateWinCoin(dt); }, kCountUpInterval, kCountUpKey);
}

void GameScene::updateWinCoin(float) {
    const bool done = countUp_.tick();
    if (balanceLabel_) balanceLabel_->setString(DataModel::getNumString(countUp_.getDisplayed()));
    if (!done) return;
    unschedule(kCountUpKey);
    if (balanceLabel_) balanceLabel_->setColor(Color3B::WHITE);
    startBalanceRefresh();
}

void GameScene::startBalanceRefresh() {
    refreshBalanceLabel();
    schedule([this](float dt) { updateUserCurrentCoins(dt); }, kBalanceRefreshInterval, kBalanceRefreshKey);
}

void GameScene::updateUserCurrentCoins(float) {
    refreshBalanceLabel();
}

void GameScene::refreshBalanceLabel() {
    if (!balanceLabel_ || countUp_.isRunning()) return;
    const std::string text = DataModel::getNumString(balance());
    balanceLabel_->setString(text);
    if (!labelShrunk_ && text.size() > kLabelShrinkLength) {
        labelShrunk_ = true;
        balanceLabel_->setScale(balanceLabel_->getScale() * kShrunkLabelScale);
    }
    if (balanceRoom_ > 0) balanceLabel_->setFitWidth(balanceRoom_ / balanceLabel_->getScaleX());
}

// --- clearing ---

void GameScene::loadNewStateOfGame(const std::function<void()>& continuation) {
    dealer_->removeAllCardFromTable(collectorSprite_, [this] {
        dealer_->setScale(1);
        dealer_->setPosition(Vec2::ZERO);
    });
    const int generation = ++clearingGeneration_;
    clearingReports_ = 0;
    for (BlackJackUserHand* seat : seats_) {
        seat->removeAllCardFromTable(collectorSprite_, [this, generation, continuation](int) {
            if (generation != clearingGeneration_) return;
            if (++clearingReports_ != kSeatCount) return;
            playSound("bkj_on_card_fold.mp3");
            resetPositionOfCardAfterPlayedGame();
            if (continuation) continuation();
        });
    }
    refreshBalanceLabel();
}

// --- HUD, side menu, store and leaving ---

void GameScene::menuCloseCallback(Ref* sender) {
    auto* item = dynamic_cast<Node*>(sender);
    if (!item) return;
    const int tag = item->getTag();
    if (tag != kDealTimerTag) playSound("button_tap.mp3");
    switch (tag) {
        case kBuyChipsTag:
            openBuyCoinsLayer(kStoreBuyChips);
            break;
        case kDealTimerTag:
            playSound("button_tap.mp3");
            engine::log(" deal->getNumberOfRunningActions() = %zd",
                        size_t(ZRVDeal::getInstance()->getNumberOfRunningActions()));
            showDealPopup(true);
            break;
        case kMenuButtonTag:
            toggleSideMenu();
            break;
        case kSideHomeTag:
            closeAccountsForLeaving(DealObserver::Interruption::Home);
            manager()->resumeBackGroundMusic();
            manager()->runScene(kSceneLobby);
            break;
        case kSideChangeTableTag:
            closeAccountsForLeaving(DealObserver::Interruption::ChangeTable);
            manager()->runScene(kSceneTableSelection);
            break;
        case kSideSettingsTag:
            openSettingMenuLayer();
            break;
        case kSideHistoryTag:
            hideSideMenuBtn();
            if (extras_) extras_->openHistory();
            break;
        default:
            break;
    }
}

void GameScene::toggleSideMenu() {
    if (sideMenuOpen_) {
        hideSideMenuBtn();
        return;
    }
    sideMenuOpen_ = true;
    if (sideMenuPanel_) sideMenuPanel_->setVisible(true);
    if (auto* button = dynamic_cast<MenuItemImage*>(menuButton_)) {
        button->setNormalImage("menubutton_tap.png");
        button->setSelectedImage("menubutton.png");
    }
}

void GameScene::hideSideMenuBtn() {
    if (!sideMenuOpen_) return;
    sideMenuOpen_ = false;
    if (sideMenuPanel_) sideMenuPanel_->setVisible(false);
    if (auto* button = dynamic_cast<MenuItemImage*>(menuButton_)) {
        button->setNormalImage("menubutton.png");
        button->setSelectedImage("menubutton_tap.png");
    }
}

void GameScene::openSettingMenuLayer() {
    hideSideMenuBtn();
    SettingMenu* settings = SettingMenu::create();
    if (!settings) return;
    setKeyBackEnable(false);
    addChild(settings, 200);
}

void GameScene::openBuyCoinsLayer(int kind) {
    engine::log("GameScene openBuyCoinsLayer kind = %d", kind);
    if (storeOpen_) return;
    BlackjackMarket* store = BlackjackMarket::create(kind);
    if (!store) return;
    storeOpen_ = true;
    setKeyBackEnable(false);
    addChild(store, 200);
}

void GameScene::checkInAppPuchaseCoin(bool checkDeal) {
    if (checkDeal && showDealPopup(false)) startDealTimer();
    storeOpen_ = false;
    refreshBalanceLabel();
}

bool GameScene::showDealPopup(bool force) {
    ZRVDeal* deal = ZRVDeal::getInstance();
    if (!deal->getCanSetDeal() || deal->getNumberOfRunningActions() != 0 || !deal->flushDeal(force))
        return false;
    // The deal layer swallows touches itself; it hangs on one table at a time.
    if (deal->getParent()) deal->removeFromParent();
    addChild(deal, 200);
    setKeyBackEnable(false);
    return true;
}

void GameScene::startDealTimer() {
    if (!dealTimerButton_) return;
    dealTimerButton_->setVisible(true);
    updateDeal(0);
    if (dealTimerButton_->isVisible()) schedule([this](float dt) { updateDeal(dt); }, 1.0f, kDealTimerKey);
}

void GameScene::updateDeal(float) {
    if (!dealTimerButton_) return;
    if (std::optional<std::string> left = ZRVDeal::getInstance()->getDealStatus()) {
        if (auto* label = dynamic_cast<Label*>(dealTimerButton_->getChildByTag(1))) label->setString(*left);
        return;
    }
    dealTimerButton_->setVisible(false);
    unschedule(kDealTimerKey);
}

Node* GameScene::getDealButton() const {
    return dealTimerButton_;
}

void GameScene::purchaseSuccessClosed() {
    if (balanceLabel_) balanceLabel_->setColor(Color3B::GREEN);
}

void GameScene::setupBribePopup() {
    engine::log("GameScene setupBribePopup: showAdvertisement(%d)", kTag);
    NDKManager::getInstance()->showAdvertisement(NDKManager::kTablePlace);
}

void GameScene::closeAccountsForLeaving(DealObserver::Interruption why) {
    collectCurrentTimeTableAmount(why);
    accountsClosedForLeaving_ = true;
}

uint64_t GameScene::collectCurrentTimeTableAmount(DealObserver::Interruption why) {
    // The scene switch comes a frame later; an exit in between must not count the same unfinished
    // hands again.
    if (accountsClosedForLeaving_) return 0;
    bool dealInPlay = false;
    for (BlackJackUserHand* seat : seats_) dealInPlay = dealInPlay || seat->getcurrentHandWorking();
    int unfinishedHands = 0;
    auto countUnfinished = [&unfinishedHands] { ++unfinishedHands; };
    uint64_t refund = 0;
    for (BlackJackUserHand* seat : seats_) {
        UserHand* first = seat->getFirstHand();
        UserHand* second = seat->getSecondHand();
        if (first->getCardCount() == 0) {
            // A stake on a circle that was never dealt goes back, once.
            refund += first->getTotalAmountOfBet();
            first->setTotalAmountOfBet(0);
            first->removeOfBetChipsOnBard(UserHand::kRemoveStakeAndChips);
            continue;
        }
        if (first->getBetAmount() == 0) continue;
        auto unfinished = [](UserHand* hand) {
            const int status = hand->getStatus();
            return status == kCardStatusNone || status == kCardStatusBlackjack;
        };
        if (dealInPlay && unfinished(first)) countUnfinished();
        if (second->getCardCount() > 0 && second->getBetAmount() != 0 && dealInPlay && unfinished(second))
            countUnfinished();
    }
    if (unfinishedHands > 0) AppAnalyticsHandler::getInstance()->updateUncompleteGames(unfinishedHands);
    if (refund != 0) dataModel()->updateUserTotalAmount(refund, DataModel::kAddAmount, BalanceReason::Refund);
    if (dealInPlay_ || refund != 0) {
        dealInPlay_ = false;
        observers_.notify([why, refund](DealObserver& o) { o.dealInterrupted(why, refund); });
    }
    return refund;
}

void GameScene::setKeyBackEnable(bool enabled) {
    if (!enabled) {
        if (backKeyListener_) {
            getEventDispatcher()->removeEventListener(backKeyListener_.get());
            backKeyListener_.reset();
        }
        return;
    }
    if (backKeyListener_) return;
    backKeyListener_ = EventListenerKeyboard::create();
    backKeyListener_->onKeyReleased = [this](EventKeyboard::KeyCode code, Event*) {
        onKeyReleased(int(code));
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(backKeyListener_.get(), this);
}

void GameScene::onKeyReleased(int keyCode) {
    engine::log("GameScene onKeyReleased");
    // Only while no popup covers the table: popups take this listener away while they are open.
    if (keyCode != int(EventKeyboard::KeyCode::KEY_BACK)) {
        if (extras_ && !DataModel::onKeyReleasedBtnHandleWithPops()) extras_->keyReleased(keyCode);
        return;
    }
    if (DataModel::onKeyReleasedBtnHandleWithPops()) return;
    if (sideMenuOpen_) {
        hideSideMenuBtn();
        return;
    }
    // Leaving by the back key closes the accounts like the side menu does: a stake on a circle
    // that was never dealt must not be lost.
    closeAccountsForLeaving(DealObserver::Interruption::BackKey);
    manager()->resumeBackGroundMusic();
    manager()->runScene(kSceneTableSelection);
}
