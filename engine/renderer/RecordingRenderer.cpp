/*
 * Turns each drawing call into a Call appended to calls_, so the list keeps a frame's calls in the
 * order they were made. beginFrame empties the list first, so a finished frame stays readable
 * after endFrame until the next one begins. Fields a kind does not use keep their defaults.
 */
#include "engine/renderer/RecordingRenderer.h"

namespace engine {

void RecordingRenderer::beginFrame(Color4B clearColour) {
    calls_.clear();
    Call call;
    call.kind = Kind::BeginFrame;
    call.colour = clearColour;
    calls_.push_back(call);
}

void RecordingRenderer::drawTexture(Texture* texture, const Rect& sourcePixels, const Size& quadSize,
                                    const AffineTransform& toWorld, Color4B tintAndAlpha) {
    Call call;
    call.kind = Kind::Texture;
    // A null texture is still recorded, with id 0 and an empty key; ids given to textures start at
    // 1.
    if (texture) {
        call.textureId = texture->getId();
        call.textureKey = texture->getCacheKey();
    }
    call.sourcePixels = sourcePixels;
    call.quadSize = quadSize;
    call.toWorld = toWorld;
    call.colour = tintAndAlpha;
    calls_.push_back(std::move(call));
}

void RecordingRenderer::drawTextureAdditive(Texture* texture, const Rect& sourcePixels, const Size& quadSize,
                                            const AffineTransform& toWorld, Color4B tintAndAlpha) {
    drawTexture(texture, sourcePixels, quadSize, toWorld, tintAndAlpha);
    // Relies on drawTexture having just appended its entry, so back() is that very draw.
    calls_.back().additive = true;
}

void RecordingRenderer::drawTriangles(const std::vector<Vec2>& worldPoints, Color4B colour) {
    Call call;
    call.kind = Kind::Triangles;
    call.points = worldPoints;
    call.colour = colour;
    calls_.push_back(std::move(call));
}

void RecordingRenderer::pushClip(const Rect& worldRect) {
    Call call;
    call.kind = Kind::PushClip;
    call.clip = worldRect;
    calls_.push_back(call);
}

void RecordingRenderer::popClip() {
    Call call;
    call.kind = Kind::PopClip;
    calls_.push_back(call);
}

void RecordingRenderer::endFrame() {
    Call call;
    call.kind = Kind::EndFrame;
    calls_.push_back(call);
    // Counted at the end, so an unfinished frame does not count; beginFrame and clear() leave the
    // total alone.
    ++frames_;
}

std::vector<RecordingRenderer::Call> RecordingRenderer::textureCalls() const {
    std::vector<Call> result;
    for (const Call& call : calls_)
        if (call.kind == Kind::Texture) result.push_back(call);
    return result;
}

}  // namespace engine
