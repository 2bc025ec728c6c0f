#pragma once
#include <string>
#include <vector>

#include "engine/renderer/Renderer.h"

namespace engine {

// A renderer that draws nothing and records every call, for tests and benchmarks.
class RecordingRenderer : public Renderer {
public:
    enum class Kind { BeginFrame, Texture, Triangles, PushClip, PopClip, EndFrame };
    struct Call {
        Kind kind = Kind::BeginFrame;
        uint64_t textureId = 0;    // Texture: the texture's id
        std::string textureKey;    // Texture: the texture's cache key ("" for uncached textures)
        Rect sourcePixels;         // Texture
        Size quadSize;             // Texture
        AffineTransform toWorld;   // Texture
        Color4B colour;            // Texture: tint and alpha; Triangles: colour; BeginFrame: clear colour
        std::vector<Vec2> points;  // Triangles: world points
        Rect clip;                 // PushClip
        bool additive = false;     // Texture: drawn by drawTextureAdditive (a highlight)
    };

    void beginFrame(Color4B clearColour) override;
    void drawTexture(Texture* texture, const Rect& sourcePixels, const Size& quadSize,
                     const AffineTransform& toWorld, Color4B tintAndAlpha) override;
    void drawTextureAdditive(Texture* texture, const Rect& sourcePixels, const Size& quadSize,
                             const AffineTransform& toWorld, Color4B tintAndAlpha) override;
    void drawTriangles(const std::vector<Vec2>& worldPoints, Color4B colour) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;
    void endFrame() override;

    // Calls since the last beginFrame (or since creation / clear()).
    const std::vector<Call>& getCalls() const { return calls_; }
    // Just the texture draws, in order.
    std::vector<Call> textureCalls() const;
    int getFrameCount() const { return frames_; }
    void clear() { calls_.clear(); }

private:
    std::vector<Call> calls_;
    int frames_ = 0;
};

}  // namespace engine
