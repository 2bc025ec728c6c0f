#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/renderer/Renderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

// The scene graph drawn with SDL_Renderer, on screen and offscreen alike: textured quads go through
// SDL_RenderGeometry with the exact affine transform and the tint and opacity as vertex colour,
// blended; clips become clip rectangles. One design point is one logical pixel; y is flipped (the
// design origin is bottom left). Textures are uploaded once per texture id and version, and dropped
// at the end of the frame in which their texture is deleted, or once they have not been drawn for
// a while.
class SdlRenderer : public Renderer {
public:
    // Which renderer a window gets. Automatic takes the accelerated one unless it would rasterise
    // on the CPU anyway (no graphics device, or a GL rasteriser such as llvmpipe), where SDL's own
    // software renderer is quicker to start, lighter and draws the same frames.
    enum class WindowChoice { Automatic, Software, Accelerated };
    // The choice the environment variable CARDORIA_RENDERER makes: "software", "accelerated", or
    // anything else (unset, empty, "auto") for automatic.
    static WindowChoice windowChoiceFrom(const char* value);
    // Whether a GL_RENDERER string names a rasteriser that runs on the CPU.
    static bool isSoftwareRasteriser(const std::string& glRenderer);

    // Draws into the window, the design area letterboxed and scaled to the window, with the
    // renderer of CARDORIA_RENDERER's choice (falling back to software when the accelerated one
    // cannot be made). nullptr with a reason on failure.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window, int designWidth, int designHeight,
                                                        std::string& error);
    // Draws into an RGBA surface of this size with SDL's software renderer; needs no video device.
    static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height, std::string& error);
    ~SdlRenderer() override;

    void beginFrame(Color4B clearColour) override;
    void drawTexture(Texture* texture, const Rect& sourcePixels, const Size& quadSize,
                     const AffineTransform& toWorld, Color4B tintAndAlpha) override;
    void drawTextureAdditive(Texture* texture, const Rect& sourcePixels, const Size& quadSize,
                             const AffineTransform& toWorld, Color4B tintAndAlpha) override;
    void drawTriangles(const std::vector<Vec2>& worldPoints, Color4B colour) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;
    void endFrame() override;

    // Window: shows the frame drawn since the last present; nothing when none was drawn.
    void present();
    bool hasUnpresentedFrame() const { return framePending_; }

    // A copy of what has been drawn (RGBA32; the letterboxed game area at window resolution for a
    // window). The caller frees it with SDL_FreeSurface; nullptr on failure.
    SDL_Surface* readPixels() const;
    // Writes what has been drawn as an RGBA PNG file. Screenshots are written often and looked at
    // once: by default with zlib's fastest level (1); 9 packs smallest.
    bool savePng(const std::string& path, std::string& error, int compressionLevel = 1) const;

    // Offscreen only: the surface drawn into (not a copy); nullptr for a window.
    SDL_Surface* getTargetSurface() const { return target_; }
    SDL_Renderer* getSdlRenderer() const { return renderer_; }
    bool isOffscreen() const { return target_ != nullptr; }
    // Drawn by SDL's software renderer (always so offscreen).
    bool isSoftware() const { return software_; }
    // Uploaded textures held right now (tests).
    size_t getCachedTextureCount() const { return textures_.size(); }

    // A texture not drawn in this many frames is released.
    static constexpr uint64_t kTextureKeepFrames = 300;

private:
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target, int logicalWidth, int logicalHeight);
    SDL_Texture* textureFor(Texture* texture);
    void applyClip();
    void dropDeletedTextures();

    struct Uploaded {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        int width = 0, height = 0;
        uint64_t lastFrame = 0;
    };
    struct Clip {
        int x = 0, y = 0, w = 0, h = 0;
    };

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* target_ = nullptr;  // offscreen only, owned
    int logicalWidth_ = 0, logicalHeight_ = 0;
    bool software_ = false;
    std::unordered_map<uint64_t, Uploaded> textures_;
    std::vector<Clip> clips_;
    uint64_t frame_ = 0;
    bool framePending_ = false;
    // Ids of textures deleted since the last frame ended (textures may die on other threads).
    std::mutex deletedLock_;
    std::vector<uint64_t> deleted_;
    int deletionToken_ = 0;
};

}  // namespace engine
