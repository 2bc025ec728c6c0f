#include "table/GameScene.h"

#include "engine/director/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

using namespace engine;

Scene* GameScene::createScene() {
    Scene* scene = Scene::create();
    scene->setTag(kTag);
    scene->addChild(GameScene::create(), 0, kTag);
    return scene;
}

GameScene* GameScene::create() {
    auto* layer = new GameScene();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool GameScene::init() {
    if (!Layer::init()) return false;
    const Size size = Director::getInstance()->getWinSize();
    // The room's own background, so the stand-in already looks like the place it will become.
    if (Sprite* background = Sprite::create("gameplayBG.png")) {
        background->setPosition(size.width / 2, size.height / 2);
        addChild(background, -1);
    }
    if (Label* note = Label::createWithTTF("Blackjack table — coming soon", "fonts/gadugib.ttf", 40)) {
        note->enableShadow();
        note->setPosition(size.width / 2, size.height * 0.3f);  // below the printed rules of the felt
        addChild(note);
    }
    return true;
}
