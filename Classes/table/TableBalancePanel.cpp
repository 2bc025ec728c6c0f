/*
 * Shows the player's balance in one label that two modes take turns to write: a half-second
 * refresh that copies the balance, and a green count-up after a credit. build comes first, as it
 * sets the table on which both schedules run. countUp stops the refresh under its key, tick moves
 * the figure on, and the last tick starts the refresh again.
 */
#include "table/TableBalancePanel.h"

#include <string>

#include "common/GameManager.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"
#include "player/DataModel.h"

using namespace engine;

namespace {
const char* const kFont = "fonts/gadugib.ttf";
constexpr float kCountUpInterval = 0.08f;
constexpr float kRefreshInterval = 0.5f;
constexpr size_t kShrinkLength = 13;
constexpr float kShrunkScale = 0.63f;
const char* const kCountUpKey = "count_up";
const char* const kRefreshKey = "balance_refresh";

uint64_t balance() {
    return DataModel::sharedDataModel()->getUserTotalAmount();
}
}  // namespace

void TableBalancePanel::build(Layer* table, int buyTag, const Tapped& buyTapped) {
    // Set before the panel is made, so the schedules and the sound still work when its picture is
    // missing; only the label is absent.
    table_ = table;
    GameManager* manager = GameManager::sharedGameManager();
    Sprite* panel =
        manager->createSpriteAndSetPosition("currentbalance.png", GameManager::kScaleY, Vec2(440, 80), -1);
    if (!panel) return;
    table->addChild(panel, 6);
    const Size panelSize = panel->getContentSize();
    // Coin and "BALANCE" are printed on the panel's left and top; the amount sits in its well.
    const Vec2 well(panelSize.width * 0.49f, panelSize.height * 0.38f);
    if (Sprite* inner = manager->createSpriteAndSetPosition("balancebutton.png", -1, well, -1)) {
        inner->setScale(0.75f);
        panel->addChild(inner);
    }
    label_ = manager->createLabelAndSetPosition(DataModel::getNumString(balance()), kFont, 36, Color3B::WHITE,
                                                well, -1, -1);
    if (label_) panel->addChild(label_, 1);
    Menu* buyMenu = Menu::create();
    panel->addChild(buyMenu, 2);
    // Without the button's picture room_ stays 0, and refresh then skips the width fit.
    if (MenuItemImage* buy =
            MenuItemImage::create("buychipsbutton.png", "buychipsbutton_tap.png", buyTapped)) {
        buy->setScale(0.8f);
        buy->setPosition(panelSize.width * 0.86f, panelSize.height * 0.42f);
        buy->setTag(buyTag);
        buyMenu->addChild(buy);
        // However long the balance grows, it stays in its well, clear of BUY.
        room_ = 2 * (buy->getBoundingBox().getMinX() - well.x) - 8;
        // The room is divided by the label's scale to give it in the label's own units: 200 points
        // at scale 0.5 become 400.
        if (label_) label_->setFitWidth(room_ / label_->getScaleX());
    }
}

void TableBalancePanel::countUpCollectedPrizes() {
    if (!table_) return;
    // The listener holds a pointer to this panel, so the panel must live as long as the table
    // does.
    table_->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create(
            DataModel::kBalanceChangedEvent,
            [this](EventCustom* event) {
                const auto* change = static_cast<const BalanceChange*>(event->getUserData());
                // Other credits are not counted up from here; they show at the next refresh or
                // through a direct call to countUp.
                if (change && change->credit() &&
                    (change->reason == BalanceReason::Milestone || change->reason == BalanceReason::Arrears))
                    countUp(change->amount());
            }),
        table_);
}

void TableBalancePanel::countUp(uint64_t amount) {
    if (amount == 0 || !table_) return;
    // The credit must already be in the balance: with 1500 now and an amount of 500, the label
    // climbs from 1000 to 1500. A refused start returns before the schedules are touched, so a
    // running count-up goes on.
    if (!counter_.start(balance(), amount)) return;
    table_->unschedule(kRefreshKey);
    table_->unschedule(kCountUpKey);
    GameManager::sharedGameManager()->playEffectSound("collectCoins.mp3");
    if (label_) {
        label_->setColor(Color3B::GREEN);
        label_->setString(DataModel::getNumString(counter_.getDisplayed()));
    }
    table_->schedule([this](float) { tick(); }, kCountUpInterval, kCountUpKey);
}

void TableBalancePanel::tick() {
    const bool done = counter_.tick();
    // The last step is written too, before the schedule ends.
    if (label_) label_->setString(DataModel::getNumString(counter_.getDisplayed()));
    if (!done) return;
    if (table_) table_->unschedule(kCountUpKey);
    if (label_) label_->setColor(Color3B::WHITE);
    // Reads the balance afresh, so a change made during the count-up shows at once.
    startRefresh();
}

void TableBalancePanel::startRefresh() {
    refresh();
    if (table_) table_->schedule([this](float) { refresh(); }, kRefreshInterval, kRefreshKey);
}

void TableBalancePanel::refresh() {
    // While the count-up runs the label belongs to it; a refresh would make the figure jump to the
    // end.
    if (!label_ || counter_.isRunning()) return;
    const std::string text = DataModel::getNumString(balance());
    label_->setString(text);
    // The flag matters because the shrink multiplies the current scale: repeated at every refresh,
    // 0.63 would be down to 0.25 after three. The label stays shrunk even if the balance gets
    // shorter.
    if (!shrunk_ && text.size() > kShrinkLength) {
        shrunk_ = true;
        label_->setScale(label_->getScale() * kShrunkScale);
    }
    // Comes after the shrink because it divides by the scale just set.
    if (room_ > 0) label_->setFitWidth(room_ / label_->getScaleX());
}
