/*
 * Draws a rectangle of one colour as two triangles. The create overloads all end in the
 * initWithColor that takes a size, which stores the colour through this class's own setters. They
 * write to fill_, and draw multiplies that by what the parents pass down.
 */
#include "engine/nodes/LayerColor.h"

#include "engine/base/Create.h"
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
    return finishCreateWith(new LayerColor(),
                            [&](LayerColor* layer) { return layer->initWithColor(color, width, height); });
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    // Layer::init has already set the window size, so the given size must come after it.
    setContentSize(Size(width, height));
    return true;
}

bool LayerColor::initWithColor(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

void LayerColor::setColor(const Color3B& color) {
    fillColor_ = color;
    fill_.r = color.r;
    fill_.g = color.g;
    fill_.b = color.b;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t displayedOpacity,
                      Color3B displayedColor) {
    // displayedOpacity and displayedColor are what the parents pass down (own values stay neutral).
    uint8_t alpha = uint8_t(fill_.a * displayedOpacity / 255);
    if (alpha == 0) return;
    // A channel of 200 under a parent tint of 128 becomes 200 * 128 / 255 = 100, rounded down.
    Color3B colour(uint8_t(fill_.r * displayedColor.r / 255), uint8_t(fill_.g * displayedColor.g / 255),
                   uint8_t(fill_.b * displayedColor.b / 255));
    const Size& size = getContentSize();
    // The corners are transformed one by one, so a rotated or skewed layer keeps its shape.
    Vec2 bl = toWorld.apply(Vec2(0, 0)), br = toWorld.apply(Vec2(size.width, 0));
    Vec2 tl = toWorld.apply(Vec2(0, size.height)), tr = toWorld.apply(Vec2(size.width, size.height));
    renderer.drawTriangles({bl, br, tr, bl, tr, tl}, Color4B(colour, alpha));
}

}  // namespace engine
