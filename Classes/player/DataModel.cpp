#include "player/DataModel.h"

#include <cstdio>

#include "common/GameManager.h"
#include "common/GameShutdown.h"
#include "common/StoredKeys.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "player/DaliyChallengeTasks.h"
#include "player/PlayerProfile.h"
#include "player/PopupParts.h"
#include "player/UserDefaultsClass.h"

using namespace engine;
using popup_parts::imageOrStandIn;
using popup_parts::pointAt;

namespace {
DataModel* g_instance = nullptr;

// Chip values that have images; all but 1 and 5 also have a pressed image.
bool hasChipImage(int value) {
    switch (value) {
        case 1:
        case 5:
        case 10:
        case 20:
        case 50:
        case 100:
        case 500:
        case 1000:
        case 5000:
        case 10000:
        case 50000:
        case 100000:
        case 500000:
            return true;
        default:
            return false;
    }
}

std::string chipImage(int value, bool pressed) {
    bool pressedExists = value != 1 && value != 5;
    if (!hasChipImage(value) || (pressed && !pressedExists)) return "chips1_s.png";
    return "chips" + std::to_string(value) + (pressed ? "_s_tap.png" : "_s.png");
}

const char* kFont = "fonts/gadugib.ttf";
constexpr int kNoScale = -1;

Scene* runningScene() {
    return Director::getInstance()->getRunningScene();
}

// The shared popups sit on the running scene or on the screen's own layer under it (the lobby
// opens the arrears popup on itself, a purchase success lands on the lobby or table layer).
Node* findOnScreen(Scene* scene, int tag) {
    if (!scene) return nullptr;
    if (Node* found = scene->getChildByTag(tag)) return found;
    for (Node* layer : scene->getChildren())
        if (Node* found = layer->getChildByTag(tag)) return found;
    return nullptr;
}

Vec2 screenCentre() {
    Size win = Director::getInstance()->getWinSize();
    return Vec2(win.width / 2, win.height / 2);
}

// A button of the shared popups: the images, or a plain tappable item when they are missing.
MenuItem* popupButton(const std::string& normal, const std::string& pressed, int tag, const Vec2& position) {
    MenuCallback callback = [](Ref* sender) { DataModel::sharedDataModel()->menuCB(sender); };
    MenuItem* item = MenuItemImage::create(normal, pressed, callback);
    if (!item) {
        engine::log(" missing image %s ", normal.c_str());
        item = MenuItem::create(callback);
        item->setContentSize(Size(160, 60));
    }
    item->setTag(tag);
    item->setPosition(position);
    return item;
}

// loading_icon.png on top of a loader base, turning once every two seconds for as long as it lives.
void addTurningIcon(Node* base) {
    Node* icon = imageOrStandIn("loading_icon.png", kNoScale, pointAt(base, 0.5f, 0.5f));
    icon->runAction(RepeatForever::create(RotateBy::create(2.0f, 360.0f)));
    base->addChild(icon, 1);
}
}  // namespace

DataModel* DataModel::sharedDataModel() {
    if (!g_instance) {
        g_instance = new DataModel();
        GameShutdown::join(GameShutdown::DataModel, &DataModel::destroyInstance);
        g_instance->initWithColor(Color4B(0, 0, 0, 0));
        g_instance->initiateVariables();
    }
    return g_instance;
}

void DataModel::destroyInstance() {
    if (g_instance) g_instance->release();
    g_instance = nullptr;
}

DataModel::DataModel() = default;
DataModel::~DataModel() = default;

void DataModel::initiateVariables() {
    UserDefaultsClass* records = UserDefaultsClass::getInstance();
    uint64_t stored = records->getTotalCoinsOnGame();
    if (stored == UserDefaultsClass::kNoStoredBalance) {
        records->setTotalCoinsOnGame(kNewPlayerCoins);
        userTotalAmount_ = kNewPlayerCoins;
        // The profile marks a new player; before the profile exists its stored mirror is set.
        if (PlayerProfile* profile = PlayerProfile::installed()) {
            profile->updateNewUserStatus();
        } else {
            AnalyticsKeys::kNewUser.write(1);
        }
    } else {
        userTotalAmount_ = stored;
    }
    engine::log(" amount %llu ", static_cast<unsigned long long>(userTotalAmount_));
    selectedTable_ = selectedChipValue_ = buyOfferShownCount_ = dealBlackjackCount_ = 0;
    maxChipBetPlaced_ = ratingPopupShown_ = false;
    mileStonePrize_ = 0;
    tableSelectAccToAmount();
}

bool DataModel::updateUserTotalAmount(uint64_t amount, int mode, BalanceReason reason) {
    const uint64_t before = userTotalAmount_;
    bool changed = false;
    if (mode == kAddAmount) {
        changed = amount <= kMaxBalance - userTotalAmount_;
        userTotalAmount_ = changed ? userTotalAmount_ + amount : kMaxBalance;
    } else if (mode == kSubtractAmount) {
        // Callers check the balance before they take a stake; should one not, the debit is
        // refused rather than wrapping the unsigned balance round to billions of coins.
        changed = amount <= userTotalAmount_;
        if (changed)
            userTotalAmount_ -= amount;
        else
            engine::log(" debit of %llu refused, balance %llu ", static_cast<unsigned long long>(amount),
                        static_cast<unsigned long long>(userTotalAmount_));
    }
    UserDefaultsClass::getInstance()->setTotalCoinsOnGame(userTotalAmount_);
    if (mode == kAddAmount || mode == kSubtractAmount)
        engine::log(" balanceReason %llu %s ", static_cast<unsigned long long>(userTotalAmount_),
                    balanceReasonName(reason));
    if (userTotalAmount_ != before) announceBalance(BalanceChange{before, userTotalAmount_, reason});
    return changed;
}

void DataModel::announceBalance(const BalanceChange& change) {
    // A copy travels with the event: a listener may change the balance again while it hears.
    BalanceChange announced = change;
    if (Director* director = Director::getInstanceIfCreated())
        director->getEventDispatcher()->dispatchCustomEvent(kBalanceChangedEvent, &announced);
}

int DataModel::tableSelectAccToAmount() {
    if (userTotalAmount_ > 4999)
        selectedTable_ = 3;
    else if (userTotalAmount_ > 1000)
        selectedTable_ = 2;
    else
        selectedTable_ = 1;
    return selectedTable_;
}

int DataModel::getChipTag(int index) {
    static const int kLow[4] = {10, 20, 50, 100};
    static const int kMedium[4] = {50, 100, 500, 1000};
    static const int kNoLimit[4][4] = {{100, 500, 5000, 10000},
                                       {500, 5000, 10000, 50000},
                                       {5000, 10000, 50000, 100000},
                                       {10000, 50000, 100000, 500000}};
    if (selectedTable_ < 1 || selectedTable_ > 3) return 0;
    if (index < 1 || index > 4) return 1;
    if (selectedTable_ == 1) return kLow[index - 1];
    if (selectedTable_ == 2) return kMedium[index - 1];
    int band = userTotalAmount_ <= 999999    ? 0
               : userTotalAmount_ <= 2499999 ? 1
               : userTotalAmount_ <= 9999999 ? 2
                                             : 3;
    return kNoLimit[band][index - 1];
}

std::string DataModel::getImageOfChip(int index) {
    if (index < 1 || index > 4) return "chips1_s.png";
    return chipImage(getChipTag(index), false);
}

std::string DataModel::getTapImageOfChip(int index) {
    if (index < 1 || index > 4) return "chips1_s.png";
    return chipImage(getChipTag(index), true);
}

std::string DataModel::getNumString(uint64_t amount) {
    if (amount == 0) return "0";
    std::string digits = std::to_string(amount);
    std::string text;
    for (size_t i = 0; i < digits.size(); ++i) {
        size_t fromEnd = digits.size() - i;
        if (i > 0 && fromEnd % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

int DataModel::getMileStoneLevel() {
    const DailyChallengeCounters& day = UserDefaultsClass::getInstance()->getDailyCounters();
    int chosen = 0, completed = 0;
    for (int task = 1; task <= 14; ++task) {
        if (!isTaskInDailyList(day.taskList, task)) continue;
        ++chosen;
        if (isDaliyChallengeTaskComplete(task, day)) ++completed;
    }
    if (completed == 0) return 0;
    int percent = completed * 100 / chosen;
    return percent >= 100 ? 3 : percent >= 66 ? 2 : percent >= 33 ? 1 : 0;
}

int DataModel::getMileStonePrizeForLevel(int level, bool buyer) {
    static const int kBuyerPrizes[3] = {5000, 10000, 100000};
    static const int kPlayerPrizes[3] = {2500, 5000, 50000};
    if (level < 1 || level > 3) return 0;
    return buyer ? kBuyerPrizes[level - 1] : kPlayerPrizes[level - 1];
}

bool DataModel::isMileStoneAchived() {
    int level = getMileStoneLevel();
    if (level == 0) return false;
    // The profile's buyer flag, read through its stored mirror "is_buyer".
    bool buyer = isBuyer();
    int prize = getMileStonePrizeForLevel(level, buyer);
    if (UserDefaultsClass::getInstance()->getDailyCounters().milestoneCollected >= prize) return false;
    Scene* scene = runningScene();
    // An open popup keeps the prize it shows; a higher level is offered once that one is collected.
    if (!scene || scene->getChildByTag(kMileStonePopupTag)) return false;
    mileStonePrize_ = prize;
    setMileStoneAchivedPopUp(level);
    return true;
}

void DataModel::setMileStoneAchivedPopUp(int level) {
    Scene* scene = runningScene();
    if (!scene || scene->getChildByTag(kMileStonePopupTag)) return;
    GameManager* manager = GameManager::sharedGameManager();

    LayerColor* popup = LayerColor::create(Color4B(0, 0, 0, 204));
    setTouchSwallowing(popup);
    scene->addChild(popup, 1000, kMileStonePopupTag);

    Node* background = imageOrStandIn("dailyChallenge_pop_bg.png", kNoScale, screenCentre());
    manager->setMunnalScaleAcceptRadio(background);
    popup->addChild(background);

    // The prize hangs under the title's lower edge: a plain 0.9 of its own height below the title's
    // centre would draw the two lines over each other.
    char text[64];
    std::snprintf(text, sizeof text, "\"Milestone %d\"", level);
    const Color3B gold(255, 240, 150);
    Label* title = manager->createLabelAndSetPosition(text, kFont, 36, gold, pointAt(background, 0.5f, 0.46f),
                                                      kNoScale, -1);
    if (title) {
        background->addChild(title);
        std::snprintf(text, sizeof text, "Prize Money %d ", mileStonePrize_);
        Label* prize = manager->createLabelAndSetPosition(text, kFont, 40, gold, Vec2::ZERO, kNoScale, -1);
        if (prize) {
            // The prize is what the player collects: as large as the title, filling the band's lower
            // half instead of crowding under the title above an empty band.
            prize->setFitWidth(background->getContentSize().width * 0.6f / prize->getScaleX());
            float titleBottom = title->getPositionY() - title->getContentSize().height / 2;
            prize->setPosition(title->getPositionX(), titleBottom - prize->getContentSize().height * 0.75f);
            background->addChild(prize);
        }
    }

    Menu* menu = Menu::create(popupButton("collect_btn.png", "collect_btn_tap.png", kCollectButtonTag,
                                          pointAt(background, 0.5f, 0.11f)),
                              nullptr);
    menu->setPosition(Vec2::ZERO);
    background->addChild(menu, 1);
}

void DataModel::setupArearsCoinsPop(Node* parent) {
    if (!parent) parent = runningScene();
    if (!parent) return;
    // A second grant while the popup is open: show one popup again, with the amount now stored.
    Node* open = parent->getChildByTag(kArearsPopupTag);
    if (!open) open = findOnScreen(runningScene(), kArearsPopupTag);
    if (open) open->removeFromParent();
    GameManager* manager = GameManager::sharedGameManager();

    LayerColor* popup = LayerColor::create(Color4B(0, 0, 0, 204));
    setTouchSwallowing(popup);
    parent->addChild(popup, 1000, kArearsPopupTag);

    Node* base = imageOrStandIn("arearpopup_base.png", GameManager::kScaleFitted, screenCentre());
    popup->addChild(base);

    char text[48];
    std::snprintf(text, sizeof text, "%d coins", UserDefaultsKeys::kArrearsCoins.read());
    if (Label* coins = manager->createLabelAndSetPosition(text, kFont, 40, Color3B::WHITE,
                                                          pointAt(base, 0.53f, 0.35f), kNoScale, -1))
        base->addChild(coins);

    Menu* menu = Menu::create(
        popupButton("thanksbutton.png", "thanksbutton_tap.png", kThanksButtonTag, pointAt(base, 0.5f, 0.15f)),
        nullptr);
    menu->setPosition(Vec2::ZERO);
    base->addChild(menu, 1);
}

Node* DataModel::setupLoaderOnScreen(Node* parent, const Vec2& position) {
    LayerColor* layer = LayerColor::create(Color4B(0, 0, 0, 0));
    Size win = Director::getInstance()->getWinSize();
    Vec2 place = position.x > 0 ? position : Vec2(win.width * 0.5f, win.height * 0.4f);
    Node* base = imageOrStandIn("loading_base.png", GameManager::kScaleFitted, place);
    addTurningIcon(base);
    layer->addChild(base);
    if (parent) parent->addChild(layer, 100);
    return layer;
}

Node* DataModel::showSplashScreen(Node* parent) {
    GameManager* manager = GameManager::sharedGameManager();
    LayerColor* layer = LayerColor::create(Color4B(0, 0, 0, 0));
    Size win = Director::getInstance()->getWinSize();

    Node* background = imageOrStandIn("lobbybg.png", kNoScale, screenCentre());
    background->setScale(manager->getScaleFactorX(), manager->getScaleFactorY());
    layer->addChild(background);
    layer->addChild(
        imageOrStandIn("titleart.png", GameManager::kScaleFitted, Vec2(win.width * 0.5f, win.height * 0.65f)),
        1);
    Node* loader = imageOrStandIn("loading_base.png", GameManager::kScaleFitted,
                                  Vec2(win.width * 0.5f, win.height * 0.25f));
    addTurningIcon(loader);
    layer->addChild(loader, 1);

    if (parent) parent->addChild(layer, 100);
    return layer;
}

void DataModel::setTouchSwallowing(Node* node) {
    if (!node) return;
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

bool DataModel::onKeyReleasedBtnHandleWithPops() {
    Scene* scene = runningScene();
    for (int tag : {kArearsPopupTag, kMileStonePopupTag, kPurchaseLoaderTag, kPurchaseSuccessTag})
        if (findOnScreen(scene, tag)) return true;
    return false;
}

// Removes the popup of that tag that holds the button.
void DataModel::closePopup(Node* sender, int popupTag) {
    for (Node* node = sender; node; node = node->getParent()) {
        if (node->getTag() == popupTag) {
            node->removeFromParent();
            return;
        }
    }
}

void DataModel::menuCB(Ref* sender) {
    Node* button = dynamic_cast<Node*>(sender);
    Scene* scene = runningScene();
    if (!button || !scene) return;
    GameManager* manager = GameManager::sharedGameManager();
    bool atTable = scene->getTag() == kTableTag;

    // Each button collects for its own popup, even while the other popup is open too.
    if (button->getTag() == kCollectButtonTag) {
        Node* popup = scene->getChildByTag(kMileStonePopupTag);
        if (!popup) return;
        int prize = mileStonePrize_;
        mileStonePrize_ = 0;
        manager->playEffectSound("collectCoins.mp3");
        if (prize > 0) {
            updateUserTotalAmount(static_cast<uint64_t>(prize), kAddAmount, BalanceReason::Milestone);
            UserDefaultsClass::getInstance()->updateUserDailyChallgesRecord(15, prize);
        }
        // At the table the balance counts up by the prize, as after a win: the table hears the credit.
        popup->removeFromParent();
    } else if (button->getTag() == kThanksButtonTag) {
        UserDefault* store = UserDefault::getInstance();
        int arrears = UserDefaultsKeys::kArrearsCoins.read(store);
        if (arrears > 0)
            updateUserTotalAmount(static_cast<uint64_t>(arrears), kAddAmount, BalanceReason::Arrears);
        // At the table the balance counts the arrears up: the table hears the credit.
        if (atTable) manager->playEffectSound("collectCoins.mp3");
        UserDefaultsKeys::kArrearsCoins.write(0, store);
        closePopup(button, kArearsPopupTag);
    }
}
