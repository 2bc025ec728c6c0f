#include "table/GameScene.h"

#include "engine/director/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scene.h"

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
    if (Label* note = Label::createWithTTF("Blackjack table — coming soon", "fonts/gadugib.ttf", 40)) {
        note->setPosition(size.width / 2, size.height / 2);
        addChild(note);
    }
    return true;
}
