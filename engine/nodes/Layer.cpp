/*
 * Builds a layer whose init takes the director's window size as its content size.
 */
#include "engine/nodes/Layer.h"

#include "engine/base/Create.h"
#include "engine/director/Director.h"

namespace engine {

Layer* Layer::create() {
    return finishCreate(new Layer());
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
