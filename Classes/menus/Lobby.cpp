#include "menus/Lobby.h"

#include "engine/director/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

using namespace engine;

Scene* Lobby::createScene() {
    Scene* scene = Scene::create();
    scene->setTag(kTag);
    scene->addChild(Lobby::create(), 0, kTag);
    return scene;
}

Lobby* Lobby::create() {
    auto* layer = new Lobby();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool Lobby::init() {
    if (!Layer::init()) return false;
    const Size size = Director::getInstance()->getWinSize();
    // The room's own background, so the stand-in already looks like the place it will become.
    if (Sprite* background = Sprite::create("lobbybg.png")) {
        background->setPosition(size.width / 2, size.height / 2);
        addChild(background, -1);
    }
    if (Label* note = Label::createWithTTF("Lobby — coming soon", "fonts/gadugib.ttf", 40)) {
        note->enableShadow();
        note->setPosition(size.width / 2, size.height / 2);
        addChild(note);
    }
    return true;
}
