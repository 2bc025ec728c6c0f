#pragma once
#include <string>

// The calls the menus make to the other side of the game (the native bridge and its advertising).
namespace menu_bridge {

// A bridge message without parameters ("rateApp", "feedBack", "showLeaderBoard", ...).
void sendMessage(const std::string& message);
// Asks for an interstitial for the screen tag (the bridge decides whether one is shown).
void showAdvertisement(int screenTag);

}  // namespace menu_bridge
