/*
 * Shows the player's balance and keeps it current on a timer. initPanel() builds the picture, the
 * well and the label, then schedules refresh(), which copies the total from DataModel. countUp()
 * runs a second timer that steps the shown figure through countUp_; while that runs, refresh()
 * stands back, so the two timers do not write the label against each other.
 */
#include "menus/BalancePanel.h"

#include "common/GameManager.h"
#include "engine/base/Color.h"
#include "engine/base/Create.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "player/DataModel.h"

using namespace engine;

namespace {
constexpr const char* kFont = "fonts/gadugib.ttf";
// The two timers need different keys, so that stopping the count-up leaves the refresh running.
constexpr const char* kRefreshKey = "balance_panel_refresh";
constexpr const char* kCountUpKey = "balance_panel_count_up";
}  // namespace

BalancePanel* BalancePanel::create() {
    return finishCreateWith(new BalancePanel(), [](BalancePanel* panel) { return panel->initPanel(); });
}

bool BalancePanel::initPanel() {
    if (!Node::init()) return false;
    GameManager* manager = GameManager::sharedGameManager();
    Sprite* panel =
        manager->createSpriteAndSetPosition("currentbalance.png", GameManager::kScaleY, Vec2::ZERO, -1);
    if (panel == nullptr) return false;
    const Size panelSize = panel->getContentSize();
    // The node takes the picture's size as drawn, scale included, so whoever places the panel
    // works with its visible size.
    setContentSize(Size(panelSize.width * panel->getScaleX(), panelSize.height * panel->getScaleY()));
    setAnchorPoint(Vec2(0.5f, 0.5f));
    panel->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(panel);
    // The coin and "BALANCE" are printed on the panel's left and top; the amount sits in its well.
    const Vec2 well(panelSize.width * 0.49f, panelSize.height * 0.38f);
    float wellWidth = panelSize.width * 0.5f;
    if (Sprite* inner = manager->createSpriteAndSetPosition("balancebutton.png", -1, well, -1)) {
        inner->setScale(0.75f);
        panel->addChild(inner);
        wellWidth = inner->getContentSize().width * inner->getScaleX();
    }
    label_ = manager->createLabelAndSetPosition(
        DataModel::getNumString(DataModel::sharedDataModel()->getUserTotalAmount()), kFont, 36,
        Color3B::WHITE, well, -1, -1);
    if (label_) {
        // However long the balance grows, it stays in the well.
        label_->setFitWidth(wellWidth * 0.9f / label_->getScaleX());
        panel->addChild(label_, 1);
    }
    schedule([this](float) { refresh(); }, kRefreshSeconds, kRefreshKey);
    return true;
}

void BalancePanel::refresh() {
    // During a count-up the label shows a partial figure that the real total must not overwrite.
    if (label_ == nullptr || countUp_.isRunning()) return;
    label_->setString(DataModel::getNumString(DataModel::sharedDataModel()->getUserTotalAmount()));
}

// Expects the balance to contain the amount already: it reads the total and counts the last part
// up to it. Nothing happens when there is no label or countUp_ refuses to start.
void BalancePanel::countUp(uint64_t amount, float seconds) {
    const uint64_t balance = DataModel::sharedDataModel()->getUserTotalAmount();
    if (label_ == nullptr || !countUp_.start(balance, amount)) return;
    label_->setColor(Color3B::GREEN);
    label_->setString(DataModel::getNumString(countUp_.getDisplayed()));
    schedule(
        [this](float) {
            const bool done = countUp_.tick();
            label_->setString(DataModel::getNumString(countUp_.getDisplayed()));
            if (!done) return;
            unschedule(kCountUpKey);
            label_->setColor(Color3B::WHITE);
            // Shows the total as it stands now, in case it changed during the count; refresh()
            // acts only once countUp_ has stopped running.
            refresh();
        },
        seconds / kCountUpSteps, kCountUpKey);
}
