#include "engine/renderer/Renderer.h"

namespace engine {

Renderer::~Renderer() = default;

}  // namespace engine
