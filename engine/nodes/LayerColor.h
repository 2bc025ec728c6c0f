#pragma once
#include "engine/nodes/Layer.h"

namespace engine {

// A layer filled with one colour; its alpha is its opacity. Covers the screen unless sized.
class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    virtual bool initWithColor(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color);
    std::string getClassName() const override { return "LayerColor"; }
    void draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t displayedOpacity,
              Color3B displayedColor) override;

protected:
    LayerColor() = default;
};

}  // namespace engine
