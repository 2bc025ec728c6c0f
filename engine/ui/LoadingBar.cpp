/*
 * Draws a slice of one image whose width is a percentage of the full width, cutting the picture
 * off instead of squeezing it. loadTexture finds the image as a file or a sprite frame and records
 * its texture, rectangle and rotation. draw works out the slice from these, the percentage and the
 * direction each time, so setPercent only has to store a number.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>

#include "engine/base/Create.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

namespace engine {
namespace ui {

LoadingBar* LoadingBar::create() {
    return finishCreate(new LoadingBar());
}

LoadingBar* LoadingBar::create(const std::string& image, float percent) {
    return create(image, TextureResType::LOCAL, percent);
}

LoadingBar* LoadingBar::create(const std::string& image, TextureResType type, float percent) {
    return finishCreateWith(new LoadingBar(), [&](LoadingBar* bar) {
        if (!bar->init() || !bar->loadTexture(image, type)) return false;
        bar->setPercent(percent);
        return true;
    });
}

LoadingBar::~LoadingBar() {
    // Gives back the reference that loadTexture took through assignRetained.
    if (texture_) texture_->release();
}

bool LoadingBar::loadTexture(const std::string& image, TextureResType type) {
    Texture* texture = nullptr;
    Rect rect;
    bool rotated = false;
    if (type == TextureResType::LOCAL && FileUtils::getInstance()->isFileExist(image)) {
        texture = TextureCache::getInstance()->addImage(image);
        if (texture) rect = Rect(Vec2::ZERO, texture->getContentSize());
    }
    // Reached for types other than LOCAL, for a missing file and for a file that gave no texture.
    // An unknown frame name returns before any member changes, so the old image stays.
    if (!texture) {
        SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(image);
        if (!frame) return false;
        texture = frame->getTexture();
        rect = frame->getRect();
        rotated = frame->isRotated();
    }
    assignRetained(texture_, texture);
    frameRect_ = rect;
    rotated_ = rotated;
    imageName_ = image;
    // The widget takes the full image size, whatever the percentage, so layout does not move as
    // the bar fills.
    setContentSize(rect.size);
    return true;
}

void LoadingBar::setPercent(float percent) {
    percent_ = std::clamp(percent, 0.0f, 100.0f);
}

void LoadingBar::draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t displayedOpacity,
                      Color3B displayedColor) {
    if (!texture_ || percent_ <= 0 || displayedOpacity == 0) return;
    float fullWidth = frameRect_.size.width, height = frameRect_.size.height;
    // An image 200 wide at 25 percent shows 50. With RIGHT, both the source and the drawn slice
    // then start at 200 - 50 = 150.
    float shown = fullWidth * percent_ / 100.0f;
    Color4B tint(displayedColor, displayedOpacity);
    if (rotated_) {
        // A frame turned in its sheet: the image's width runs down the sheet.
        Rect source(frameRect_.origin.x, frameRect_.origin.y, height, shown);
        if (direction_ == Direction::RIGHT) source.origin.y += fullWidth - shown;
        float x = direction_ == Direction::RIGHT ? fullWidth - shown : 0;
        // A quarter turn that stands the slice upright. The turn sends it to negative x, and the
        // shift by x + shown brings it back to between x and x + shown.
        AffineTransform turn(0, 1, -1, 0, x + shown, 0);
        renderer.drawTexture(texture_, source, Size(height, shown), toWorld.concat(turn), tint);
        return;
    }
    Rect source(frameRect_.origin.x, frameRect_.origin.y, shown, height);
    float x = 0;
    if (direction_ == Direction::RIGHT) {
        source.origin.x += fullWidth - shown;
        x = fullWidth - shown;
    }
    renderer.drawTexture(texture_, source, Size(shown, height), toWorld.translated(x, 0), tint);
}

}  // namespace ui
}  // namespace engine
