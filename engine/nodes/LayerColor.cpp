#include "engine/nodes/LayerColor.h"

#include "engine/director/Director.h"
#include "engine/renderer/Renderer.h"

namespace engine {

LayerColor* LayerColor::create() {
    return create(Color4B(0, 0, 0, 0));
}

LayerColor* LayerColor::create(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    LayerColor* layer = new LayerColor();
    if (!layer->initWithColor(color, width, height)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

bool LayerColor::initWithColor(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t displayedOpacity,
                      Color3B displayedColor) {
    if (displayedOpacity == 0) return;
    const Size& size = getContentSize();
    Vec2 bl = toWorld.apply(Vec2(0, 0)), br = toWorld.apply(Vec2(size.width, 0));
    Vec2 tl = toWorld.apply(Vec2(0, size.height)), tr = toWorld.apply(Vec2(size.width, size.height));
    renderer.drawTriangles({bl, br, tr, bl, tr, tl}, Color4B(displayedColor, displayedOpacity));
}

}  // namespace engine
