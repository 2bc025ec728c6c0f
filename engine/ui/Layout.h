/*
 * Holds the background and clipping settings of a container as plain values: the setters store
 * them, and visit and draw read them when the layout is drawn.
 */
#pragma once
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {

// A widget container with an optional solid background and optional clipping of its children.
class Layout : public Widget {
public:
    enum class BackGroundColorType { NONE, SOLID };
    static Layout* create();
    std::string getClassName() const override { return "Layout"; }

    // With the default colour and opacity, SOLID alone gives an opaque white fill.
    void setBackGroundColorType(BackGroundColorType type) { backgroundType_ = type; }
    BackGroundColorType getBackGroundColorType() const { return backgroundType_; }
    void setBackGroundColor(const Color3B& color) { backgroundColor_ = color; }
    const Color3B& getBackGroundColor() const { return backgroundColor_; }
    // Has no effect while the type is NONE. draw multiplies it by the displayed opacity, so a
    // fading layout fades its background too.
    void setBackGroundColorOpacity(uint8_t opacity) { backgroundOpacity_ = opacity; }
    uint8_t getBackGroundColorOpacity() const { return backgroundOpacity_; }
    virtual void setClippingEnabled(bool enabled) { clipping_ = enabled; }
    bool isClippingEnabled() const { return clipping_; }

    bool isClippingChildren() const override { return clipping_; }
    // Returns the rectangle whether or not clipping is on, so ask isClippingChildren first.
    Rect getClippingRectInWorld() const override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
               Color3B parentColor) override;
    void draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t displayedOpacity,
              Color3B displayedColor) override;

protected:
    Layout() = default;
    BackGroundColorType backgroundType_ = BackGroundColorType::NONE;
    Color3B backgroundColor_ = Color3B::WHITE;
    uint8_t backgroundOpacity_ = 255;
    bool clipping_ = false;
};

}  // namespace ui
}  // namespace engine
