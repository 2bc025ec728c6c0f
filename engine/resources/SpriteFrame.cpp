/*
 * Builds autoreleased frames, each a rectangle of a texture with its placement data. The other
 * ways of making one all go through the longer createWithTexture, which retains the texture; the
 * destructor gives that reference back. Frames share their texture and do not copy its pixels.
 */
#include "engine/resources/SpriteFrame.h"

#include "engine/renderer/Texture.h"
#include "engine/resources/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, const Rect& rect) {
    // A plain frame is unrotated, has no offset, and its original size is that of the rectangle.
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    if (!texture) return nullptr;
    SpriteFrame* frame = new SpriteFrame();
    texture->retain();
    frame->texture_ = texture;
    frame->rect_ = rect;
    frame->rotated_ = rotated;
    frame->offset_ = offset;
    frame->originalSize_ = originalSize;
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::create(const std::string& fileName) {
    Texture* texture = TextureCache::getInstance()->addImage(fileName);
    if (!texture) return nullptr;
    // Needs no null check on the frame: createWithTexture returns null just for a null texture,
    // ruled out above.
    SpriteFrame* frame = createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
    frame->setName(fileName);
    return frame;
}

SpriteFrame* SpriteFrame::create(const std::string& fileName, const Rect& rect) {
    Texture* texture = TextureCache::getInstance()->addImage(fileName);
    if (!texture) return nullptr;
    SpriteFrame* frame = createWithTexture(texture, rect);
    frame->setName(fileName);
    return frame;
}

SpriteFrame* SpriteFrame::clone() const {
    SpriteFrame* copy = createWithTexture(texture_, rect_, rotated_, offset_, originalSize_);
    // createWithTexture does not take a name, so it is copied here; a frame without a texture
    // clones to null.
    if (copy) copy->name_ = name_;
    return copy;
}

SpriteFrame::~SpriteFrame() {
    if (texture_) texture_->release();
}

}  // namespace engine
