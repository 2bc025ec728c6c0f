#include "platform/app/GameEntry.h"

#include <memory>

#include "app/GameApp.h"
#include "common/BuildSettings.h"
#include "engine/app/Shutdown.h"
#include "engine/base/Log.h"
#include "engine/network/HttpClient.h"
#include "menus/UrlQuery.h"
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
// with the one shutdown, after the game's exit sequence. Under a script it stays silent (the script
// plays the answers) unless the settings say auto; in the window it answers by itself.
void installDesktopPeer(const RunInfo& run) {
    BuildSettings* settings = BuildSettings::getInstance();
    g_peer = std::make_unique<DesktopNativePeer>(NDKHelper::kBridgeClass, NDKHelper::kReceiveMethod,
                                                 settings->getMainActivityClass());
    DesktopPeerSettings peer;
    const std::string& mode = settings->getDesktopPeer();
    const bool automatic = mode.empty() ? !run.scripted : mode == "auto";
    peer.mode = automatic ? DesktopPeerSettings::Mode::Auto : DesktopPeerSettings::Mode::Silent;
    peer.inWindow = run.inWindow;
    peer.appVersion = CARDORIA_VERSION;
    peer.bundleId = settings->getBundleId();
    peer.analyticsServiceUrl = settings->getAnalyticsServiceUrl();
    peer.storePageUrl = url_query::withQuery(settings->getGooglePlayBaseUrl(), "/store/apps/details", "id",
                                             settings->getBundleId());
    peer.storeKeyFile = settings->getDesktopStoreKey();
    peer.storeAnswer = settings->getDesktopStoreAnswer();
    peer.friendsFile = settings->getDesktopFriendsFile();
    std::string error;
    if (!g_peer->configure(peer, error)) engine::log("desktop store: %s; every sale fails", error.c_str());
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
    parts.createApp = [](const RunInfo& run) {
        installDesktopPeer(run);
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
