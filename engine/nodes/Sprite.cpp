/*
 * Shows an image as a node, switching between a plain texture, part of one, and a sheet frame.
 * Image sources end either in takeTexture followed by setTextureRect, or in showFrame; both routes
 * refresh the texture, source rectangle, rotation flag, trim offset and content size that draw()
 * combines into a quad. Both also clear or overwrite the image name, so code that wants its own
 * name must set it last.
 */
#include "engine/nodes/Sprite.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

namespace engine {
namespace {
// fresh: a new Sprite (made by a member, the constructor being protected).
template <typename Init>
Sprite* makeSprite(Sprite* fresh, Init init) {
    return finishCreateWith(fresh, [&init](Sprite* sprite) { return sprite->init() && init(sprite); });
}
}  // namespace

Sprite::Sprite() {
    anchorPoint_ = Vec2::ANCHOR_MIDDLE;
}

Sprite::~Sprite() {
    if (texture_) texture_->release();
    if (frame_) frame_->release();
}

Sprite* Sprite::create() {
    return finishCreate(new Sprite());
}

Sprite* Sprite::create(const std::string& fileName) {
    return makeSprite(new Sprite(), [&](Sprite* s) { return s->initWithFile(fileName); });
}

Sprite* Sprite::create(const std::string& fileName, const Rect& rect) {
    return makeSprite(new Sprite(), [&](Sprite* s) {
        Texture* texture = TextureCache::getInstance()->addImage(fileName);
        if (!texture || !s->initWithTexture(texture, rect)) return false;
        // Set after initWithTexture, because takeTexture inside it empties imageName_.
        s->imageName_ = fileName;
        return true;
    });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    // A missing frame is not logged: the game tries files and frames of the same name in turn.
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) return nullptr;
    return createWithSpriteFrame(frame);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return makeSprite(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    if (!texture) return nullptr;
    return createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    return makeSprite(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture, rect); });
}

Sprite* Sprite::createWithImageData(const std::vector<uint8_t>& bytes, size_t size) {
    // Keeps the copied range inside the vector: size 500 with 300 bytes copies 300.
    if (size > bytes.size()) size = bytes.size();
    Texture* texture =
        Texture::createWithImageData(std::vector<uint8_t>(bytes.begin(), bytes.begin() + size));
    if (!texture) return nullptr;
    return createWithTexture(texture);
}

bool Sprite::init() {
    return Node::init();
}

bool Sprite::initWithFile(const std::string& fileName) {
    Texture* texture = TextureCache::getInstance()->addImage(fileName);
    if (!texture) {
        // Only a file that is there but broken is worth a line; missing ones are looked up as frames next.
        if (FileUtils::getInstance()->isFileExist(fileName))
            engine::log("image %s does not decode", fileName.c_str());
        return false;
    }
    setTexture(texture);
    imageName_ = fileName;
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !frame->getTexture()) return false;
    showFrame(frame);
    return true;
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect) {
    if (!texture) return false;
    // Not setTexture, which would first size the node to the whole texture and only then to rect.
    takeTexture(texture);
    setTextureRect(rect);
    return true;
}

bool Sprite::setTexture(const std::string& fileName) {
    Texture* texture = TextureCache::getInstance()->addImage(fileName);
    if (!texture) return false;
    setTexture(texture);
    imageName_ = fileName;
    return true;
}

void Sprite::setTexture(Texture* texture) {
    takeTexture(texture);
    setTextureRect(texture ? Rect(Vec2::ZERO, texture->getContentSize()) : Rect::ZERO);
}

void Sprite::takeTexture(Texture* texture) {
    // The new texture is taken before the old frame is let go, since that frame may be what keeps
    // the texture alive.
    assignRetained(texture_, texture);
    if (frame_) {
        frame_->release();
        frame_ = nullptr;
    }
    imageName_.clear();
}

bool Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) return false;
    showFrame(frame);
    // Replaces the name showFrame took from the frame, so getImageName() reports the name asked
    // for even if they differ.
    imageName_ = frameName;
    return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (frame && frame->getTexture()) showFrame(frame);
}

// Needs a non-null frame. Content size becomes the untrimmed size, so a trimmed frame takes the
// same room in the layout as its full image.
void Sprite::showFrame(SpriteFrame* frame) {
    assignRetained(frame_, frame);
    assignRetained(texture_, frame->getTexture());
    rect_ = frame->getRect();
    rotated_ = frame->isRotated();
    frameOffset_ = frame->getOffset();
    imageName_ = frame->getName();
    setContentSize(frame->getOriginalSize());
}

SpriteFrame* Sprite::getSpriteFrame() const {
    if (frame_) return frame_;
    // Built from the current texture and rectangle on each such call; it is not stored in frame_.
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture_, rect_);
    if (frame) frame->setName(imageName_);
    return frame;
}

void Sprite::setTextureRect(const Rect& rectInPixels) {
    rect_ = rectInPixels;
    // A rotation or offset left from an earlier frame would turn or shift the new rectangle in
    // draw().
    rotated_ = false;
    frameOffset_ = Vec2::ZERO;
    setContentSize(rectInPixels.size);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t displayedOpacity,
                  Color3B displayedColor) {
    if (!texture_ || displayedOpacity == 0) return;
    // For a 60x40 region of a 100x80 original with offset (5, -3), the shift below is (20 + 5, 20
    // - 3) = (25, 17).
    const Size& original = getContentSize();
    float w = rect_.size.width, h = rect_.size.height;
    // Trimmed frames sit off the centre of their original size by their offset.
    AffineTransform local(1, 0, 0, 1, (original.width - w) / 2 + frameOffset_.x,
                          (original.height - h) / 2 + frameOffset_.y);
    if (flippedX_ || flippedY_) {
        AffineTransform flip(flippedX_ ? -1 : 1, 0, 0, flippedY_ ? -1 : 1, flippedX_ ? original.width : 0,
                             flippedY_ ? original.height : 0);
        // The flip applies after the trim shift and across the original size: an x range of 25..85
        // in a width of 100 becomes 15..75.
        local = flip.concat(local);
    }
    Rect source = rect_;
    Size quad(w, h);
    if (rotated_) {
        // The sheet holds the image turned clockwise: its top edge runs down the region's right side.
        source.size = Size(h, w);
        quad = Size(h, w);
        // Applied to the quad first, this maps (x, y) to (w - y, x): with w = 60 and h = 40,
        // corner (40, 0) of the 40x60 quad lands on (60, 40), so the upright 60x40 area is filled.
        local = local.concat(AffineTransform(0, 1, -1, 0, w, 0));
    }
    renderer.drawTexture(texture_, source, quad, toWorld.concat(local),
                         Color4B(displayedColor, displayedOpacity));
    // The second pass reuses the same quad and transform; displayedColor does not tint it, but the
    // displayed opacity is passed on.
    if (highlight_ > 0)
        renderer.drawTextureAdditive(texture_, source, quad, toWorld.concat(local),
                                     Color4B(highlight_, highlight_, highlight_, displayedOpacity));
}

}  // namespace engine
