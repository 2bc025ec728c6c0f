/*
 * Lets a backend leave out additive drawing by giving it an empty default.
 */
#include "engine/renderer/Renderer.h"

namespace engine {

Renderer::~Renderer() = default;

void Renderer::drawTextureAdditive(Texture*, const Rect&, const Size&, const AffineTransform&, Color4B) {}

}  // namespace engine
