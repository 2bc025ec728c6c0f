#pragma once
#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class Texture;

namespace ui {

// An image shown from its left edge up to percent of its width (or from the right with RIGHT).
class LoadingBar : public Widget {
public:
    enum class Direction { LEFT, RIGHT };
    static LoadingBar* create();
    // nullptr when the image does not load (file, or else sprite frame).
    static LoadingBar* create(const std::string& image, float percent = 0);
    static LoadingBar* create(const std::string& image, TextureResType type, float percent = 0);
    std::string getClassName() const override { return "LoadingBar"; }
    std::string getImageName() const override { return imageName_; }

    bool loadTexture(const std::string& image, TextureResType type = TextureResType::LOCAL);
    // Clamped to 0..100.
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }

    void draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t displayedOpacity,
              Color3B displayedColor) override;

protected:
    LoadingBar() = default;
    ~LoadingBar() override;
    Texture* texture_ = nullptr;
    Rect frameRect_;
    bool rotated_ = false;
    std::string imageName_;
    float percent_ = 0;
    Direction direction_ = Direction::LEFT;
};

}  // namespace ui
}  // namespace engine
