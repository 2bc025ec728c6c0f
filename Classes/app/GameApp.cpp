#include "app/GameApp.h"

#include "app/SplashScreen.h"
#include "commerce/IAPHandler.h"
#include "commerce/ZRVDeal.h"
#include "common/GameManager.h"
#include "common/GameShutdown.h"
#include "common/StoredKeys.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/resources/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "menus/Lobby.h"
#include "menus/TableSelection.h"
#include "player/BonusTimer.h"
#include "player/DataModel.h"
#include "player/UserDefaultsClass.h"
#include "services/AppAnalyticsHandler.h"
#include "services/NDKManager.h"
#include "services/ServerData.h"
#include "services/ZRVChartBoostHandler.h"
#include "table/GameScene.h"
#include "table/HandHistoryRecorder.h"

using namespace engine;

// The deal offer looks for the purchase loader by the tag the records know it by.
static_assert(DataModel::kPurchaseLoaderTag == IAPHandler::kLoaderTag);

void GameApp::registerGameParts() {
    GameManager::setSceneMaker(kSceneSplash, &SplashScreen::createScene);
    GameManager::setSceneMaker(kSceneLobby, &Lobby::createScene);
    GameManager::setSceneMaker(kSceneTableSelection, &TableSelection::createScene);
    GameManager::setSceneMaker(kSceneTable, &GameScene::createScene);
    IAPHandler::registerPurchaseCallbacks();
    ZRVDeal::followConfiguration();
    ZRVDeal::setPurchaseStarter(
        [](int packTag, int page) { IAPHandler::getInstance()->makePurchase(packTag, page, false); });
}

GameApp::GameApp() {
    registerGameParts();
}

GameApp::~GameApp() {
    exitSequence();
}

const std::vector<std::string>& GameApp::resourceSearchPaths() {
    static const std::vector<std::string> paths = {
        "fonts",       "Cards",       "Cards/clubs",    "Cards/diamonds", "Cards/hearts", "Cards/spades",
        "gamePlay",    "chips",       "Insurance",      "HandStatus",     "lobbyAssests", "TableSelection",
        "playBtnKeys", "music",       "DailyChallenge", "sideMenu",       "IAPAssests",   "settings",
        "statistics",  "fbInvitePop", "largeBG",        "GameMenu",       "coinsRender",
    };
    return paths;
}

const std::vector<std::string>& GameApp::preloadedEffects() {
    static const std::vector<std::string> effects = {
        "card_clear.mp3",  "card_deal.mp3",   "card_flip.mp3",          "chips_collect.mp3",
        "chips_place.mp3", "comingCard.mp3",  "button_tap.mp3",         "collectCoins.mp3",
        "music_split.mp3", "music_table.mp3", "BlackJackCoinSound.mp3",
    };
    return effects;
}

void GameApp::initGLContextAttrs() {
    SurfaceAttributes attributes;
    attributes.red = 8;
    attributes.green = 8;
    attributes.blue = 8;
    attributes.alpha = 8;
    attributes.depth = 24;
    attributes.stencil = 8;
    setSurfaceAttributes(attributes);
}

bool GameApp::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    if (director->getOpenGLView() == nullptr) director->setOpenGLView(GLView::create("Cardoria"));
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60.0);

    setAmazonBuild(false);
    FileUtils::getInstance()->setSearchPaths(resourceSearchPaths());

    serviceStageA();

    UserDefault* store = UserDefault::getInstance();
    AnalyticsKeys::kSessionCount.write(AnalyticsKeys::kSessionCount.read(store) + 1.0, store);

    serviceStageB();

    GameManager::sharedGameManager()->runScene(kSceneSplash);
    AudioEngine* audio = AudioEngine::getInstance();
    for (const std::string& effect : preloadedEffects()) audio->preloadEffect(effect);

    serviceStageC();
    return true;
}

void GameApp::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
    GameManager::sharedGameManager()->pauseBackGroundMusic();
    servicePauseStage();
    // A game in the background may be killed without another frame: what it set goes to disk now,
    // with the deal in play as it stands.
    HandHistoryRecorder::writeAllPending();
    UserDefault::getInstance()->commit();
}

void GameApp::applicationWillEnterForeground() {
    Director* director = Director::getInstance();
    director->startAnimation();
    // At the table the music stays paused; the table decides when it plays again.
    Scene* running = director->getRunningScene();
    if (running == nullptr || running->getTag() != GameScene::kTag) {
        GameManager::sharedGameManager()->resumeBackGroundMusic();
    }
    serviceResumeStage();
}

void GameApp::serviceStageA() {
    // The bridge first: its selectors must exist before any message arrives.
    NDKManager::getInstance();
    BonusTimer::getInstance();
    UserDefaultsClass::getInstance();
    ServerData::getInstance()->hitServer(ServerData::kConfigAtLaunch, "");
    AppAnalyticsHandler::getInstance();
}

void GameApp::serviceStageB() {
    ZRVDeal* deal = ZRVDeal::getInstance();
    if (!deal->getDealStatus()) deal->resetDealData();
}

void GameApp::serviceStageC() {
    ZRVChartBoostHandler::getInstance();
    ServerData::getInstance()->hitServer(ServerData::kNotificationTemplates, "");
}

void GameApp::servicePauseStage() {
    AppAnalyticsHandler::getInstance()->postAppAnalyticsToServer(false);
}

void GameApp::serviceResumeStage() {
    AppAnalyticsHandler::getInstance()->postAppAnalyticsToServer(true);
    ServerData::getInstance()->hitServer(ServerData::kConfigAtLaunch, "");
}

void GameApp::exitSequence() {
    // A table left with stakes standing closes its accounts first: undealt circles are refunded and
    // unfinished hands counted (it empties the circles it refunds, so a table that already closed
    // them on its way out refunds nothing twice).
    if (Director* director = Director::getInstanceIfCreated())
        director->getEventDispatcher()->dispatchCustomEvent(kExitEvent);
    AudioEngine::end();

    engine::log("is there call back in app degelate start");
    // Every game singleton in its fixed order (GameShutdown::Step): the purchase handler, the sound
    // front end, the coins, the records and clocks, the configuration, the ads, the deal offer, the
    // profile and last the bridge.
    GameShutdown::run();
    engine::log("is there call back in app degelate end");
}
