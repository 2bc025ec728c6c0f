#include "menus/TableSelection.h"

#include "engine/director/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

using namespace engine;

Scene* TableSelection::createScene() {
    Scene* scene = Scene::create();
    scene->setTag(kTag);
    scene->addChild(TableSelection::create(), 0, kTag);
    return scene;
}

TableSelection* TableSelection::create() {
    auto* layer = new TableSelection();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool TableSelection::init() {
    if (!Layer::init()) return false;
    const Size size = Director::getInstance()->getWinSize();
    // The room's own background, so the stand-in already looks like the place it will become.
    if (Sprite* background = Sprite::create("tableselection_bg.png")) {
        background->setPosition(size.width / 2, size.height / 2);
        addChild(background, -1);
    }
    if (Label* note = Label::createWithTTF("Table selection — coming soon", "fonts/gadugib.ttf", 40)) {
        note->enableShadow();
        note->setPosition(size.width / 2, size.height / 2);
        addChild(note);
    }
    return true;
}
