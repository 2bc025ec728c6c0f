#include "platform/app/GameHooks.h"

#include "cards/Deck.h"
#include "common/GameManager.h"
#include "player/DataModel.h"
#include "services/NDKHelper.h"

namespace desktop {

ScriptHooks gameScriptHooks() {
    ScriptHooks hooks;
    hooks.queueShoe = [](const std::vector<CardSpec>& cards, std::string&) {
        std::vector<std::pair<int, int>> valueSuit;
        for (const CardSpec& card : cards) valueSuit.emplace_back(card.value, card.suit);
        Deck::setScriptedCards(valueSuit);
        return true;
    };
    // Bridge text that does not parse is the game's to ignore (it logs it), as on a device.
    hooks.deliverBridge = [](const std::string& message, std::string&) {
        // As the Java side calls the native entry point: parsed and dispatched at once on the main
        // thread (the handlers run in the next update).
        NDKHelper::receiveMessage(message);
        return true;
    };
    hooks.runScene = [](int type, int table, std::string&) {
        if (table != 0) DataModel::sharedDataModel()->setSelectedTable(table);
        GameManager::sharedGameManager()->runScene(type);
        return true;
    };
    return hooks;
}

}  // namespace desktop
