#include "app/SplashScreen.h"

#include "common/GameManager.h"
#include "engine/base/Create.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "player/DataModel.h"
#include "services/NDKManager.h"

using namespace engine;

namespace {
// Loaded here, behind the splash, so the table and the table selection find them in the cache.
const char* const kBackgrounds[] = {"gameplayBG.png", "game-playbg_blue.png", "game-playbg_red.png",
                                    "tableselection_bg.png"};
constexpr int kBackgroundCount = int(sizeof kBackgrounds / sizeof kBackgrounds[0]);
}  // namespace

Scene* SplashScreen::createScene() {
    Scene* scene = Scene::create();
    if (SplashScreen* layer = SplashScreen::create()) scene->addChild(layer);
    return scene;
}

SplashScreen* SplashScreen::create() {
    return engine::finishCreate(new SplashScreen());
}

bool SplashScreen::init() {
    if (!Layer::init()) return false;
    DataModel::sharedDataModel()->showSplashScreen(this);

    firstFrame_ = Director::getInstance()->getTotalFrames() + 1;
    schedule(
        [this](float) {
            // A frame that ticks after the first one has been drawn.
            if (Director::getInstance()->getTotalFrames() > firstFrame_) loadNextBackground();
        },
        "splash_backgrounds");
    scheduleOnce([this](float) { handOverToLobby(); }, kHandOverDelay, "splash_hand_over");
    return true;
}

void SplashScreen::loadNextBackground() {
    if (loadedBackgrounds_ >= kBackgroundCount) return;
    const Size size = Director::getInstance()->getWinSize();
    if (Sprite* background = Sprite::create(kBackgrounds[loadedBackgrounds_])) {
        background->setPosition(size.width / 2, size.height / 2);
        addChild(background, -1);
    }
    if (++loadedBackgrounds_ == kBackgroundCount) unschedule("splash_backgrounds");
}

void SplashScreen::handOverToLobby() {
    // The table and the table selection find their backgrounds in the cache even after a slow start.
    while (loadedBackgrounds_ < kBackgroundCount) loadNextBackground();
    GameManager* manager = GameManager::sharedGameManager();
    manager->runScene(kSceneLobby);
    manager->playBackGroundMusic("background.mp3");
    // The Java side fetches the player's Facebook friends and invitation requests for the lobby.
    NDKManager::sendMessageWithParams("fetchUserFacebookFriends");
}
