#pragma once
#include <string>

#include "engine/nodes/Node.h"

namespace engine {

class SpriteFrame;
class Texture;

namespace ui {

// A nine-slice image: the corners keep their size, the edges stretch one way and the centre both
// ways to fill the content size. Cap insets are the centre rectangle in image pixels (top-left
// origin); a zero rectangle means the middle third each way. A frame stored turned in its sheet is
// stretched whole instead. Anchor (0.5, 0.5).
class Scale9Sprite : public Node {
public:
    static Scale9Sprite* create();
    // nullptr when the image does not load (a file, or else a sprite frame of that name).
    static Scale9Sprite* create(const std::string& image, const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& frameName,
                                                   const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    std::string getClassName() const override { return "Scale9Sprite"; }
    std::string getImageName() const override { return imageName_; }

    bool setSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    void setCapInsets(const Rect& capInsets) { capInsets_ = capInsets; }
    const Rect& getCapInsets() const { return capInsets_; }
    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return getContentSize(); }
    // The image's own size.
    const Size& getOriginalSize() const { return originalSize_; }

    void draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t displayedOpacity,
              Color3B displayedColor) override;

protected:
    Scale9Sprite();
    ~Scale9Sprite() override;
    SpriteFrame* frame_ = nullptr;
    Rect capInsets_;
    Size originalSize_;
    std::string imageName_;
};

}  // namespace ui
}  // namespace engine
