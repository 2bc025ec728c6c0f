/*
 * Fills the layout's rectangle with one colour and, when clipping is on, limits the drawing of the
 * layout and its children to that rectangle. visit wraps the inherited traversal in a clip, and
 * draw builds the background from the type, colour and opacity held in the object.
 */
#include "engine/ui/Layout.h"

#include "engine/base/Create.h"
#include "engine/renderer/Renderer.h"

namespace engine {
namespace ui {

Layout* Layout::create() {
    return finishCreateWith(new Layout(), [](Layout* layout) {
        if (!layout->init()) return false;
        layout->anchorPoint_ = Vec2::ZERO;
        return true;
    });
}

Rect Layout::getClippingRectInWorld() const {
    const Size& size = getContentSize();
    return getNodeToWorldTransform().apply(Rect(0, 0, size.width, size.height));
}

void Layout::visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                   Color3B parentColor) {
    if (!visible_) return;
    if (!clipping_) {
        Widget::visit(renderer, parentToWorld, parentOpacity, parentColor);
        return;
    }
    const Size& size = getContentSize();
    // Every push needs the pop below. The unclipped case has already returned, so a change of
    // clipping_ during the traversal cannot unbalance the pair.
    renderer.pushClip(
        parentToWorld.concat(getNodeToParentTransform()).apply(Rect(0, 0, size.width, size.height)));
    Widget::visit(renderer, parentToWorld, parentOpacity, parentColor);
    renderer.popClip();
}

void Layout::draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t displayedOpacity,
                  Color3B displayedColor) {
    if (backgroundType_ != BackGroundColorType::SOLID) return;
    // The opacities multiply: 128 and 128 give 16384 / 255 = 64. Small products truncate to 0, and
    // then nothing is drawn.
    uint8_t alpha = uint8_t(backgroundOpacity_ * displayedOpacity / 255);
    if (alpha == 0) return;
    const Size& size = getContentSize();
    // Each corner is transformed on its own, so the two triangles follow rotation as well as
    // scale.
    Vec2 bl = toWorld.apply(Vec2(0, 0)), br = toWorld.apply(Vec2(size.width, 0));
    Vec2 tl = toWorld.apply(Vec2(0, size.height)), tr = toWorld.apply(Vec2(size.width, size.height));
    Color3B color(uint8_t(backgroundColor_.r * displayedColor.r / 255),
                  uint8_t(backgroundColor_.g * displayedColor.g / 255),
                  uint8_t(backgroundColor_.b * displayedColor.b / 255));
    renderer.drawTriangles({bl, br, tr, bl, tr, tl}, Color4B(color, alpha));
}

}  // namespace ui
}  // namespace engine
