#pragma once
#include "engine/nodes/Layer.h"

namespace engine {

// A layer filled with one colour; covers the screen unless sized. Its colour and opacity are those of
// the fill only: the children of a dimming overlay keep their own colours and opacity (a parent's
// opacity still reaches both).
class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    virtual bool initWithColor(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color);
    std::string getClassName() const override { return "LayerColor"; }
    void setOpacity(uint8_t opacity) override { fill_.a = opacity; }
    uint8_t getOpacity() const override { return fill_.a; }
    void setColor(const Color3B& color) override;
    const Color3B& getColor() const override { return fillColor_; }
    void draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t displayedOpacity,
              Color3B displayedColor) override;

protected:
    LayerColor() = default;

private:
    Color4B fill_{0, 0, 0, 0};
    Color3B fillColor_{0, 0, 0};
};

}  // namespace engine
