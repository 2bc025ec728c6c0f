/*
 * Builds the root node of a screen and gives it the director's window size.
 */
#include "engine/nodes/Scene.h"

#include "engine/base/Create.h"
#include "engine/director/Director.h"

namespace engine {

Scene* Scene::create() {
    return finishCreate(new Scene());
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
