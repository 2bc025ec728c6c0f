#include "platform/app/GameEntry.h"

#include <memory>

#include "app/BuildSettings.h"
#include "app/GameApp.h"
#include "engine/app/Shutdown.h"
#include "engine/network/HttpClient.h"
#include "platform/app/GameHooks.h"
#include "platform/desktop/DesktopAdNetwork.h"
#include "platform/desktop/DesktopNativePeer.h"
#include "services/AdNetworkPlugin.h"
#include "services/NDKHelper.h"

namespace desktop {
namespace {
std::unique_ptr<DesktopNativePeer> g_peer;
std::unique_ptr<DesktopAdNetwork> g_adNetwork;

// The Java side's stand-in answers the game's bridge calls from the first one at start-up; it goes
// with the one shutdown, after the game's exit sequence.
void installDesktopPeer() {
    g_peer = std::make_unique<DesktopNativePeer>(NDKHelper::kBridgeClass, NDKHelper::kReceiveMethod,
                                                 BuildSettings::getInstance()->getMainActivityClass());
    NativePeer::install(g_peer.get());
    engine::addShutdownStep("DesktopNativePeer", [] {
        NativePeer::install(nullptr);
        g_peer.reset();
    });
}

// The ad network's stand-in, there before the game's ad listener is created at start-up.
void installDesktopAdNetwork() {
    g_adNetwork = std::make_unique<DesktopAdNetwork>();
    AdNetworkPlugin::install(g_adNetwork.get());
    engine::addShutdownStep("DesktopAdNetwork", [] {
        AdNetworkPlugin::install(nullptr);
        g_adNetwork.reset();
    });
}
}  // namespace

GameParts cardoriaGameParts() {
    GameParts parts;
    parts.createApp = [] {
        installDesktopPeer();
        installDesktopAdNetwork();
        return new GameApp();
    };
    parts.loadSettings = [](const std::string& file, std::string& error) {
        BuildSettings* settings = BuildSettings::getInstance();
        if (!settings->loadFromFile(file, error)) return false;
        // The authorities https answers are checked against: the settings' own, or the system's.
        engine::network::HttpClient::getInstance()->setCaFile(settings->getCaFile());
        return true;
    };
    parts.hooks = gameScriptHooks();
    return parts;
}

}  // namespace desktop
