/*
 * Turns taps on the HUD's buttons and released keys into calls on the HUD, the popups, the leaving
 * and the extras, and keeps no state of its own but the key listener. A button is told apart by
 * its node tag alone, so a tag that matches no case does nothing beyond the tap sound.
 * setKeyBackEnable makes and drops the listener, whose callback feeds onKeyReleased.
 */
#include "table/TableControls.h"

#include "commerce/ZRVDeal.h"
#include "common/GameManager.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Node.h"
#include "player/DataModel.h"
#include "table/GameScene.h"
#include "table/TableExtras.h"
#include "table/TableHud.h"
#include "table/TableLeaving.h"
#include "table/TablePopups.h"

using namespace engine;

namespace {
void playSound(const char* file) {
    GameManager::sharedGameManager()->playEffectSound(file);
}
}  // namespace

void TableControls::menuCloseCallback(Ref* sender) {
    // The tag is read from a Node, so a null sender or one of another type ends here without a
    // sound.
    auto* item = dynamic_cast<Node*>(sender);
    if (!item) return;
    const int tag = item->getTag();
    if (tag != GameScene::kDealTimerTag) playSound("button_tap.mp3");
    switch (tag) {
        case GameScene::kBuyChipsTag:
            popups_.openBuyCoinsLayer(GameScene::kStoreBuyChips);
            break;
        case GameScene::kDealTimerTag:
            playSound("button_tap.mp3");
            engine::log(" deal->getNumberOfRunningActions() = %zd",
                        size_t(ZRVDeal::getInstance()->getNumberOfRunningActions()));
            popups_.showDealPopup(true);
            break;
        case GameScene::kMenuButtonTag:
            hud_.toggleSideMenu();
            break;
        case GameScene::kSideHomeTag:
            leaving_.leave(DealObserver::Interruption::Home, kSceneLobby);
            break;
        case GameScene::kSideChangeTableTag:
            leaving_.leave(DealObserver::Interruption::ChangeTable, kSceneTableSelection);
            break;
        case GameScene::kSideSettingsTag:
            popups_.openSettingMenuLayer();
            break;
        case GameScene::kSideHistoryTag:
            hud_.hideSideMenu();
            // extras_ refers to the owner's pointer, so this tests whether the extras exist at the
            // moment of the tap.
            if (extras_) extras_->openHistory();
            break;
        default:
            break;
    }
}

// Calling it again with the same value changes nothing; a second listener would handle each key
// twice.
void TableControls::setKeyBackEnable(bool enabled) {
    if (!enabled) {
        if (backKeyListener_) {
            // The dispatcher needs the pointer, so the listener is removed before the reference to
            // it is dropped.
            table_.getEventDispatcher()->removeEventListener(backKeyListener_.get());
            backKeyListener_.reset();
        }
        return;
    }
    if (backKeyListener_) return;
    backKeyListener_ = EventListenerKeyboard::create();
    backKeyListener_->onKeyReleased = [this](EventKeyboard::KeyCode code, Event*) {
        onKeyReleased(int(code));
    };
    table_.getEventDispatcher()->addEventListenerWithSceneGraphPriority(backKeyListener_.get(), &table_);
}

void TableControls::onKeyReleased(int keyCode) {
    engine::log("GameScene onKeyReleased");
    // Only while no popup covers the table: popups take this listener away while they are open.
    if (keyCode != int(EventKeyboard::KeyCode::KEY_BACK)) {
        if (extras_ && !DataModel::onKeyReleasedBtnHandleWithPops()) extras_->keyReleased(keyCode);
        return;
    }
    // The popups' handler is asked first, then the side menu: with the menu open, one back key
    // closes it and the next one leaves.
    if (DataModel::onKeyReleasedBtnHandleWithPops()) return;
    if (hud_.isSideMenuOpen()) {
        hud_.hideSideMenu();
        return;
    }
    // Leaving by the back key closes the accounts like the side menu does: a stake on a circle
    // that was never dealt must not be lost.
    leaving_.leave(DealObserver::Interruption::BackKey, kSceneTableSelection);
}
