#include "platform/desktop/GameHooks.h"

#include "app/GameManager.h"
#include "cards/Deck.h"
#include "platform/desktop/DesktopNativePeer.h"
#include "player/DataModel.h"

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
        DesktopNativePeer::deliver(message);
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
