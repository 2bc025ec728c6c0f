#pragma once
#include <string>

#include "engine/nodes/MenuItem.h"

// The image button of the game. While pressed it shows its selected image and, with the press
// animation on, zooms to 1.1 times its scale in 0.12 s (and back when let go); a completed tap
// then runs the callback 0.3 s later. Without the press animation the callback runs at once.
class CustomMenuItemImage : public engine::MenuItemImage {
public:
    static constexpr float kPressZoom = 1.1f;
    static constexpr float kZoomTime = 0.12f;
    static constexpr float kCallbackDelay = 0.3f;

    // nullptr when the normal image loads neither as a file nor as a sprite frame.
    static CustomMenuItemImage* create(const std::string& normal, const std::string& selected,
                                       const engine::MenuCallback& callback);
    // Scale 1, swap on press and the press animation on, no disabled image.
    bool initWithNormalImage(const std::string& normal, const std::string& selected,
                             const engine::MenuCallback& callback);

    std::string getClassName() const override { return "CustomMenuItemImage"; }

    // Sets the scale and remembers it as the scale the press animation returns to.
    void setScale(float scale) override;
    using engine::Node::setScale;
    float getBaseScale() const { return baseScale_; }

    void selected() override;
    void unselected() override;
    void activate() override;
    // Shows the selected (true) or normal image without animation.
    void setSelected(bool on);

    void setPressAnimationEnabled(bool on) { pressAnimationEnabled_ = on; }
    bool isPressAnimationEnabled() const { return pressAnimationEnabled_; }
    void setSwapOnPress(bool on) { swapOnPress_ = on; }
    bool isSwapOnPress() const { return swapOnPress_; }

protected:
    CustomMenuItemImage() = default;
    void showSelectedImage(bool on);

    float baseScale_ = 1.0f;
    bool swapOnPress_ = true;
    bool pressAnimationEnabled_ = true;
};
