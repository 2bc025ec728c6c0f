#pragma once
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/renderer/Texture.h"

namespace engine {

// What the scene graph draws with. World coordinates are design points (1024 x 768, y up); the
// backend maps them to its window or offscreen surface. Calls come in drawing order, back to front.
class Renderer {
public:
    virtual ~Renderer();
    virtual void beginFrame(Color4B clearColour) = 0;
    // Draws the quad (0,0)-(quadSize) mapped by toWorld, textured with sourcePixels of the texture
    // (pixel rectangle, top-left origin of the image); the texture colour is multiplied by tintAndAlpha.
    virtual void drawTexture(Texture* texture, const Rect& sourcePixels, const Size& quadSize,
                             const AffineTransform& toWorld, Color4B tintAndAlpha) = 0;
    // The same quad added onto what is drawn (a light highlight): the texture colour times the tint,
    // weighted by the texture's alpha times the tint's alpha. A backend without it draws nothing.
    virtual void drawTextureAdditive(Texture* texture, const Rect& sourcePixels, const Size& quadSize,
                                     const AffineTransform& toWorld, Color4B tintAndAlpha);
    // Solid triangles in world points, three points per triangle.
    virtual void drawTriangles(const std::vector<Vec2>& worldPoints, Color4B colour) = 0;
    // Restricts drawing to the world rectangle (intersected with any clip already pushed).
    virtual void pushClip(const Rect& worldRect) = 0;
    virtual void popClip() = 0;
    virtual void endFrame() = 0;
};

}  // namespace engine
