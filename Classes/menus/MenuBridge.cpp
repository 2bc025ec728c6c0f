/*
 * Writes each bridge message and advertisement request to the log and does nothing else with it.
 */
#include "menus/MenuBridge.h"

#include "engine/base/Log.h"

namespace menu_bridge {

void sendMessage(const std::string& message) {
    engine::log("bridge message %s (no bridge yet)", message.c_str());
}

void showAdvertisement(int screenTag) {
    engine::log("advertisement %d (no bridge yet)", screenTag);
}

}  // namespace menu_bridge
