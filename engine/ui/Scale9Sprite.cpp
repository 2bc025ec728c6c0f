/*
 * Stretches an image to the node's size while its corners keep their own size. The factories find
 * a sprite frame and pass it to setSpriteFrame, which retains it and stores the insets. draw cuts
 * the frame into three columns and three rows at those insets and draws up to nine pieces,
 * stretching the edges and the middle. Content size starts as the image's size, and a later change
 * to it is what causes the stretching.
 */
#include "engine/ui/Scale9Sprite.h"

#include <algorithm>

#include "engine/base/Create.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"

namespace engine {
namespace ui {

Scale9Sprite::Scale9Sprite() {
    anchorPoint_ = Vec2::ANCHOR_MIDDLE;
}

Scale9Sprite::~Scale9Sprite() {
    if (frame_) frame_->release();
}

Scale9Sprite* Scale9Sprite::create() {
    return finishCreate(new Scale9Sprite());
}

Scale9Sprite* Scale9Sprite::create(const std::string& image, const Rect& capInsets) {
    SpriteFrame* frame = nullptr;
    if (FileUtils::getInstance()->isFileExist(image)) frame = SpriteFrame::create(image);
    // Also the fallback for a file that exists but gives no frame.
    if (!frame) frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(image);
    Scale9Sprite* sprite = createWithSpriteFrame(frame, capInsets);
    // Replaces the frame's own name, which setSpriteFrame stored, with the name the caller asked
    // for.
    if (sprite) sprite->imageName_ = image;
    return sprite;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets) {
    Scale9Sprite* sprite =
        createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName), capInsets);
    if (sprite) sprite->imageName_ = frameName;
    return sprite;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) return nullptr;
    Scale9Sprite* sprite = create();
    sprite->setSpriteFrame(frame, capInsets);
    return sprite;
}

bool Scale9Sprite::setSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    // Returns before any change, so a refused frame leaves the current image in place.
    if (!frame || !frame->getTexture()) return false;
    assignRetained(frame_, frame);
    capInsets_ = capInsets;
    originalSize_ = frame->getRect().size;
    imageName_ = frame->getName();
    // Resets the node to the image's size, so a custom size has to be set after this call.
    setContentSize(originalSize_);
    return true;
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t displayedOpacity,
                        Color3B displayedColor) {
    if (!frame_ || displayedOpacity == 0) return;
    const Rect& image = frame_->getRect();
    float w = image.size.width, h = image.size.height;
    const Size& size = getContentSize();
    Color4B tint(displayedColor, displayedOpacity);
    if (frame_->isRotated()) {
        // A frame turned in its sheet is not sliced: the whole image is stretched upright.
        AffineTransform upright = AffineTransform(size.width / w, 0, 0, size.height / h, 0, 0)
                                      .concat(AffineTransform(0, 1, -1, 0, w, 0));
        renderer.drawTexture(frame_->getTexture(), Rect(image.origin, Size(h, w)), Size(h, w),
                             toWorld.concat(upright), tint);
        return;
    }
    Rect insets = capInsets_;
    // Without usable insets the image is cut into thirds: 30 by 30 gives corners of 10 by 10.
    if (insets.size.width <= 0 || insets.size.height <= 0) insets = Rect(w / 3, h / 3, w / 3, h / 3);
    // Limits the cuts to the image, so that no piece reads neighbouring pixels of the sheet.
    insets = insets.intersection(Rect(0, 0, w, h));
    // Source columns and rows in image pixels (rows from the top).
    float srcX[4] = {0, insets.getMinX(), insets.getMaxX(), w};
    float srcY[4] = {0, insets.getMinY(), insets.getMaxY(), h};
    float left = srcX[1], right = w - srcX[2], top = srcY[1], bottom = h - srcY[2];
    // Corners shrink together when the node is smaller than they are.
    float shrinkX = left + right > size.width && left + right > 0 ? size.width / (left + right) : 1;
    float shrinkY = top + bottom > size.height && top + bottom > 0 ? size.height / (top + bottom) : 1;
    float dstX[4] = {0, left * shrinkX, size.width - right * shrinkX, size.width};
    // Runs downwards to match the source rows: height 50 with 10 at top and bottom gives 50, 40,
    // 10, 0.
    float dstY[4] = {size.height, size.height - top * shrinkY, bottom * shrinkY, 0};  // y up, from the top
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            float sw = srcX[column + 1] - srcX[column], sh = srcY[row + 1] - srcY[row];
            float dw = dstX[column + 1] - dstX[column], dh = dstY[row] - dstY[row + 1];
            // Skips pieces without area, such as the middle of a node just wide enough for its
            // corners, or a side whose inset is 0.
            if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
            Rect source(image.origin.x + srcX[column], image.origin.y + srcY[row], sw, sh);
            // A piece is placed by its bottom left corner, hence the lower row edge at row + 1.
            renderer.drawTexture(frame_->getTexture(), source, Size(dw, dh),
                                 toWorld.translated(dstX[column], dstY[row + 1]), tint);
        }
    }
}

}  // namespace ui
}  // namespace engine
