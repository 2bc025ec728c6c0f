#include "table/TableLeaving.h"

#include "common/GameManager.h"
#include "common/GameShutdown.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/Node.h"
#include "player/DataModel.h"
#include "services/AppAnalyticsHandler.h"
#include "table/BlackJackUserHand.h"
#include "table/TableDealRecord.h"

using namespace engine;

void TableLeaving::listenForExit(Node* table) {
    // The game exits while the table is open: its accounts close first.
    table->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create(GameShutdown::kExitEvent,
                                    [this](EventCustom*) { collect(DealObserver::Interruption::Exit); }),
        table);
}

void TableLeaving::leave(DealObserver::Interruption why, int scene) {
    closeAccounts(why);
    GameManager* manager = GameManager::sharedGameManager();
    // The lobby's music plays again, except on the way to another table.
    if (why != DealObserver::Interruption::ChangeTable) manager->resumeBackGroundMusic();
    manager->runScene(scene);
}

void TableLeaving::closeAccounts(DealObserver::Interruption why) {
    collect(why);
    accountsClosed_ = true;
}

uint64_t TableLeaving::collect(DealObserver::Interruption why) {
    // The scene switch comes a frame later; an exit in between must not count the same unfinished
    // hands again.
    if (accountsClosed_) return 0;
    bool dealInPlay = false;
    for (BlackJackUserHand* seat : seats_) dealInPlay = dealInPlay || seat->getcurrentHandWorking();
    int unfinishedHands = 0;
    uint64_t refund = 0;
    for (BlackJackUserHand* seat : seats_) {
        // A stake on a circle that was never dealt goes back, once; a dealt seat counts its hands.
        refund += seat->takeBackUndealtStake();
        unfinishedHands += seat->unfinishedHands(dealInPlay);
    }
    if (unfinishedHands > 0) AppAnalyticsHandler::getInstance()->updateUncompleteGames(unfinishedHands);
    if (refund != 0)
        DataModel::sharedDataModel()->updateUserTotalAmount(refund, DataModel::kAddAmount,
                                                            BalanceReason::Refund);
    record_.interrupted(why, refund);
    return refund;
}
