/*
 * Connects the ad plugin to the game: it sets the plugin up when the single instance is built,
 * shows interstitials on request and records displays in UserDefault. The handler registers itself
 * as the plugin's listener, and of the events it receives only the display stores anything.
 * Without a plugin the object still exists, but construction sets nothing up and showAdv does
 * nothing.
 */
#include "services/ZRVChartBoostHandler.h"

#include "common/BuildSettings.h"
#include "common/GameShutdown.h"
#include "common/StoredKeys.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/storage/UserDefault.h"

using namespace engine;

namespace {
ZRVChartBoostHandler* g_instance = nullptr;
// Must equal the tag of the scene's child that onChartboostDisplay looks for, or displays are no
// longer counted.
constexpr int kTableTag = 10003;
}  // namespace

ZRVChartBoostHandler* ZRVChartBoostHandler::getInstance() {
    if (g_instance == nullptr) {
        g_instance = new ZRVChartBoostHandler();
        GameShutdown::join(GameShutdown::ZRVChartBoostHandler, &ZRVChartBoostHandler::destroyInstance);
    }
    return g_instance;
}

ZRVChartBoostHandler* ZRVChartBoostHandler::getInstanceIfCreated() {
    return g_instance;
}

void ZRVChartBoostHandler::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

ZRVChartBoostHandler::ZRVChartBoostHandler() {
    if (AdNetworkPlugin* plugin = AdNetworkPlugin::get()) {
        BuildSettings* settings = BuildSettings::getInstance();
        plugin->init(settings->getAdAppId(), settings->getAdAppSignature());
        // Set before the two cache calls, so that events they cause can reach this object.
        plugin->setListener(this);
        plugin->cacheInterstitial(AdNetworkPlugin::kHomeScreen);
        plugin->cacheInterstitial(AdNetworkPlugin::kGameScreen);
    }
}

ZRVChartBoostHandler::~ZRVChartBoostHandler() {
    // The plugin was given a raw pointer to this object, which would dangle after the delete if it
    // were not cleared.
    if (AdNetworkPlugin* plugin = AdNetworkPlugin::get()) plugin->setListener(nullptr);
}

void ZRVChartBoostHandler::showAdv(int) {
    AdNetworkPlugin* plugin = AdNetworkPlugin::get();
    if (plugin == nullptr) return;
    plugin->showInterstitial(AdNetworkPlugin::kGameScreen);
    // Asks for the next interstitial right after showing one, so that a later call can find it
    // cached.
    plugin->cacheInterstitial(AdNetworkPlugin::kGameScreen);
}

void ZRVChartBoostHandler::onChartboostCached(const std::string&) {}

bool ZRVChartBoostHandler::onChartboostShouldDisplay(const std::string&) {
    return true;
}

void ZRVChartBoostHandler::onChartboostDisplay(const std::string&) {
    UserDefault* store = UserDefault::getInstance();
    AdvertKeys::kOnScreen.write(true, store);
    Scene* scene = Director::getInstance()->getRunningScene();
    // Any display sets kOnScreen, but the session mark and the count change only while the running
    // scene holds the tagged child.
    if (scene != nullptr && scene->getChildByTag(kTableTag) != nullptr) {
        AdvertKeys::kShownInSession.write(true, store);
        AdvertKeys::kShownCount.write(AdvertKeys::kShownCount.read(store) + 1, store);
    }
}

void ZRVChartBoostHandler::onChartboostDismiss(const std::string&) {}
void ZRVChartBoostHandler::onChartboostClose(const std::string&) {}
void ZRVChartBoostHandler::onChartboostClick(const std::string&) {}
void ZRVChartBoostHandler::onChartboostReward(const std::string&, int) {}
void ZRVChartBoostHandler::onChartboostFailedToLoad(const std::string&, int) {}
void ZRVChartBoostHandler::onChartboostFailToRecordClick(const std::string&, int) {}
void ZRVChartBoostHandler::onChartboostConfirmation() {}
void ZRVChartBoostHandler::onChartboostCompleteStore() {}
