/*
 * Puts popups on the table and keeps the back key, the HUD and the balance panel in step with
 * them. storeOpen_ is set by openBuyCoinsLayer() and cleared by checkInAppPuchaseCoin(), so that
 * call must follow each closing of the store or no other store can open. The deal countdown runs
 * on the table's scheduler under kDealTimerKey until updateDeal() finds no deal left.
 */
#include "table/TablePopups.h"

#include "commerce/BlackjackMarket.h"
#include "commerce/ZRVDeal.h"
#include "engine/base/Log.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/MenuItem.h"
#include "menus/SettingMenu.h"
#include "services/NDKManager.h"
#include "table/AfterDealOffer.h"
#include "table/GameScene.h"
#include "table/TableBalancePanel.h"
#include "table/TableHud.h"

using namespace engine;

namespace {
const char* const kDealTimerKey = "deal_timer";
constexpr float kAfterDealDelay = 1.0f;
// Above the HUD menu at 30 and the side panel at 31, so a popup covers both.
constexpr int kPopupZ = 200;
}  // namespace

void TablePopups::openSettingMenuLayer() {
    hud_.hideSideMenu();
    SettingMenu* settings = SettingMenu::create();
    if (!settings) return;
    table_.setKeyBackEnable(false);
    table_.addChild(settings, kPopupZ);
}

void TablePopups::openBuyCoinsLayer(int kind) {
    engine::log("GameScene openBuyCoinsLayer kind = %d", kind);
    if (storeOpen_) return;
    BlackjackMarket* store = BlackjackMarket::create(kind);
    // Leaving before any state changes matters: otherwise a store that was not created would block
    // later ones and leave the back key off.
    if (!store) return;
    storeOpen_ = true;
    table_.setKeyBackEnable(false);
    table_.addChild(store, kPopupZ);
}

void TablePopups::checkInAppPuchaseCoin(bool checkDeal) {
    if (checkDeal && showDealPopup(false)) startDealTimer();
    storeOpen_ = false;
    balancePanel_.refresh();
}

bool TablePopups::showDealPopup(bool force) {
    ZRVDeal* deal = ZRVDeal::getInstance();
    // flushDeal() comes last so that it is called only when a deal can be set and the layer has no
    // action running.
    if (!deal->getCanSetDeal() || deal->getNumberOfRunningActions() != 0 || !deal->flushDeal(force))
        return false;
    // The deal layer swallows touches itself; it hangs on one table at a time.
    if (deal->getParent()) deal->removeFromParent();
    table_.addChild(deal, kPopupZ);
    table_.setKeyBackEnable(false);
    return true;
}

void TablePopups::startDealTimer() {
    if (!hud_.dealTimerButton()) return;
    hud_.dealTimerButton()->setVisible(true);
    // Refreshing at once replaces the placeholder time without a second's wait. It also hides the
    // button again when no deal runs, and then nothing is scheduled.
    updateDeal();
    if (hud_.dealTimerButton()->isVisible())
        table_.schedule([this](float) { updateDeal(); }, 1.0f, kDealTimerKey);
}

void TablePopups::updateDeal() {
    if (!hud_.showDealTimeLeft()) table_.unschedule(kDealTimerKey);
}

void TablePopups::purchaseSuccessClosed() {
    if (Label* label = balancePanel_.label()) label->setColor(Color3B::GREEN);
}

void TablePopups::setupBribePopup() {
    engine::log("GameScene setupBribePopup: showAdvertisement(%d)", GameScene::kTag);
    NDKManager::getInstance()->showAdvertisement(NDKManager::kTablePlace);
}

void TablePopups::setUpforByMoreCreditPop(uint64_t amount) {
    balancePanel_.countUp(amount);
    // The amount counted up is also the payout that decides which offer follows.
    table_.scheduleOnce([this, amount](float) { afterDealOffer(amount); }, kAfterDealDelay,
                        "after_deal_offer");
}

void TablePopups::afterDealOffer(uint64_t payout) {
    if (AfterDealOffer::decideAfterDeal(payout) == AfterDealOffer::kBuyMoreCredits)
        openBuyCoinsLayer(GameScene::kStoreBuyMoreCredits);
    else
        setupBribePopup();
}
