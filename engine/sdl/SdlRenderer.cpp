#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>
#include <dirent.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {
namespace {

SDL_Color toSdl(Color4B colour) {
    return SDL_Color{colour.r, colour.g, colour.b, colour.a};
}

std::string lowered(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A graphics device the kernel knows of: a DRM node or the NVIDIA driver's. Without one every GL
// driver draws on the CPU.
bool hasGraphicsDevice() {
    if (access("/dev/nvidia0", F_OK) == 0) return true;
    DIR* folder = opendir("/dev/dri");
    if (!folder) return false;
    bool found = false;
    while (dirent* entry = readdir(folder)) {
        if (std::strncmp(entry->d_name, "card", 4) == 0 || std::strncmp(entry->d_name, "renderD", 7) == 0) {
            found = true;
            break;
        }
    }
    closedir(folder);
    return found;
}

bool forcedSoftwareGl() {
    const char* value = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    return value && value[0] != '\0' && std::strcmp(value, "0") != 0 && lowered(value) != "false";
}

// The GL_RENDERER string of a GL renderer ("" for other kinds); its context is the current one.
std::string glRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
        return "";
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

bool drawsOnTheCpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0) return true;
    return SdlRenderer::isSoftwareRasteriser(glRendererName(renderer));
}

// libpng reports errors through a long jump; the message is kept for the caller.
void pngError(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

// An RGBA32 surface as a PNG file, written with libpng at the given zlib level.
bool writeRgbaPng(SDL_Surface* surface, const std::string& path, int level, std::string& error) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    std::string reason;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &reason, pngError, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    volatile bool written = false;
    if (png && info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_compression_level(png, std::clamp(level, 0, 9));
        // At the fast levels the cheap filter is also the one that pays; adaptive filtering at the slow ones.
        if (level <= 3) png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
        png_set_IHDR(png, info, png_uint_32(surface->w), png_uint_32(surface->h), 8, PNG_COLOR_TYPE_RGBA,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        SDL_LockSurface(surface);
        for (int row = 0; row < surface->h; ++row)
            png_write_row(
                png, static_cast<png_const_bytep>(surface->pixels) + size_t(row) * size_t(surface->pitch));
        SDL_UnlockSurface(surface);
        png_write_end(png, info);
        written = true;
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    if (std::fclose(file) != 0 && written) {
        written = false;
        reason = std::strerror(errno);
    }
    if (!written) {
        error = "cannot write " + path + ": " + (reason.empty() ? "out of memory" : reason);
        std::remove(path.c_str());
    }
    return written;
}

SDL_Renderer* createSoftwareRenderer(SDL_Window* window) {
    // The window's surface goes straight to the display: by default SDL would put it on a texture
    // of yet another (accelerated) renderer, paying for the GL start the software choice avoids.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// The rectangle that the six points cover when they are two triangles splitting an axis-aligned
// rectangle along a diagonal (as a colour layer or a drawn rectangle gives them), in world points.
bool splitRectangle(const std::vector<Vec2>& points, Rect& rectangle) {
    if (points.size() != 6) return false;
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const Vec2& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    if (!(minX < maxX && minY < maxY)) return false;
    // Corners numbered by bit 0 (right) and bit 1 (top); each triangle must hold three different
    // corners, and the corner each one leaves out must be opposite the other's.
    int missing[2];
    for (int t = 0; t < 2; ++t) {
        int seen = 0;
        for (int i = 0; i < 3; ++i) {
            const Vec2& p = points[size_t(t * 3 + i)];
            if ((p.x != minX && p.x != maxX) || (p.y != minY && p.y != maxY)) return false;
            seen |= 1 << ((p.x == maxX ? 1 : 0) | (p.y == maxY ? 2 : 0));
        }
        if (__builtin_popcount(unsigned(seen)) != 3) return false;
        missing[t] = __builtin_ctz(unsigned(~seen & 0xf));
    }
    if ((missing[0] ^ missing[1]) != 3) return false;
    rectangle = Rect(minX, minY, maxX - minX, maxY - minY);
    return true;
}

}  // namespace

SdlRenderer::WindowChoice SdlRenderer::windowChoiceFrom(const char* value) {
    std::string choice = lowered(value ? value : "");
    if (choice == "software") return WindowChoice::Software;
    if (choice == "accelerated") return WindowChoice::Accelerated;
    return WindowChoice::Automatic;
}

bool SdlRenderer::isSoftwareRasteriser(const std::string& glRenderer) {
    std::string name = lowered(glRenderer);
    for (const char* cpu :
         {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader", "lavapipe"}) {
        if (name.find(cpu) != std::string::npos) return true;
    }
    return false;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window, int designWidth,
                                                          int designHeight, std::string& error) {
    WindowChoice choice = windowChoiceFrom(std::getenv("CARDORIA_RENDERER"));
    bool software = choice == WindowChoice::Software ||
                    (choice == WindowChoice::Automatic && (!hasGraphicsDevice() || forcedSoftwareGl()));
    SDL_Renderer* renderer = nullptr;
    if (!software) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (renderer && choice == WindowChoice::Automatic && drawsOnTheCpu(renderer)) {
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        }
    }
    if (!renderer) renderer = createSoftwareRenderer(window);
    if (!renderer) {
        error = std::string("no renderer for the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info;
    std::string gl = glRendererName(renderer);
    log("window renderer: %s%s",
        SDL_GetRendererInfo(renderer, &info) == 0 && info.name ? info.name : "unknown",
        gl.empty() ? "" : (" (" + gl + ")").c_str());
    // Letterboxed: the design area keeps its shape and is scaled to fit the window; mouse events
    // then arrive in design pixels.
    SDL_RenderSetLogicalSize(renderer, designWidth, designHeight);
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, nullptr, designWidth, designHeight));
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height, std::string& error) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = std::string("no offscreen surface: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        error = std::string("no software renderer: ") + SDL_GetError();
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, surface, width, height));
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target, int logicalWidth, int logicalHeight)
    : renderer_(renderer), target_(target), logicalWidth_(logicalWidth), logicalHeight_(logicalHeight) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    deletionToken_ = Texture::addDeletionObserver([this](uint64_t id) {
        std::lock_guard<std::mutex> hold(deletedLock_);
        deleted_.push_back(id);
    });
}

SdlRenderer::~SdlRenderer() {
    Texture::removeDeletionObserver(deletionToken_);
    for (auto& entry : textures_) SDL_DestroyTexture(entry.second.texture);
    SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
}

void SdlRenderer::beginFrame(Color4B clearColour) {
    ++frame_;
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // The letterbox bars stay black; the game area gets the clear colour.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawColor(renderer_, clearColour.r, clearColour.g, clearColour.b, clearColour.a);
    SDL_RenderFillRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    framePending_ = true;
}

SDL_Texture* SdlRenderer::textureFor(Texture* texture) {
    Uploaded& entry = textures_[texture->getId()];
    int width = texture->getPixelsWide(), height = texture->getPixelsHigh();
    if (entry.texture && (entry.width != width || entry.height != height)) {
        SDL_DestroyTexture(entry.texture);
        entry.texture = nullptr;
    }
    if (!entry.texture) {
        entry.texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
        if (!entry.texture) {
            log("renderer: cannot make a %dx%d texture: %s", width, height, SDL_GetError());
            textures_.erase(texture->getId());
            return nullptr;
        }
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
        entry.width = width;
        entry.height = height;
        entry.version = texture->getVersion() + 1;  // forces the upload below
    }
    if (entry.version != texture->getVersion()) {
        SDL_UpdateTexture(entry.texture, nullptr, texture->getPixels().data(), width * 4);
        entry.version = texture->getVersion();
    }
    entry.lastFrame = frame_;
    return entry.texture;
}

void SdlRenderer::drawTexture(Texture* texture, const Rect& sourcePixels, const Size& quadSize,
                              const AffineTransform& toWorld, Color4B tintAndAlpha) {
    if (!texture || tintAndAlpha.a == 0 ||
        (!clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0)))
        return;
    if (texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) return;
    SDL_Texture* uploaded = textureFor(texture);
    if (!uploaded) return;

    float texWidth = float(texture->getPixelsWide()), texHeight = float(texture->getPixelsHigh());
    float u0 = sourcePixels.getMinX() / texWidth, u1 = sourcePixels.getMaxX() / texWidth;
    // Image rows run top to bottom while the quad's y runs up.
    float vTop = sourcePixels.getMinY() / texHeight, vBottom = sourcePixels.getMaxY() / texHeight;
    // Corners from the image's top-left, clockwise: the software renderer turns axis-aligned quads
    // into copies and reads the source rectangle off the first and third vertices, which must then
    // hold the smallest and largest texture coordinates (else it shows only the first image row).
    const Vec2 corners[4] = {
        {0, quadSize.height}, {quadSize.width, quadSize.height}, {quadSize.width, 0}, {0, 0}};
    const SDL_FPoint uv[4] = {{u0, vTop}, {u1, vTop}, {u1, vBottom}, {u0, vBottom}};
    SDL_Vertex vertices[4];
    SDL_Color colour = toSdl(tintAndAlpha);
    for (int i = 0; i < 4; ++i) {
        Vec2 world = toWorld.apply(corners[i]);
        vertices[i].position = SDL_FPoint{world.x, float(logicalHeight_) - world.y};
        vertices[i].color = colour;
        vertices[i].tex_coord = uv[i];
    }
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    bool upright = toWorld.b == 0 && toWorld.c == 0 && toWorld.a > 0 && toWorld.d > 0;
    if (!software_ || (upright && clips_.empty())) {
        SDL_RenderGeometry(renderer_, uploaded, vertices, 4, indices, 6);
        return;
    }
    // The software renderer turns a quad given as one piece into a scaled copy: turned or mirrored
    // it shows the wrong part of the image, and clipped it loses the image when the clipped source
    // rounds to nothing. One triangle at a time goes through its exact texture mapping instead.
    SDL_Vertex first[3] = {vertices[0], vertices[1], vertices[2]};
    SDL_Vertex second[3] = {vertices[0], vertices[2], vertices[3]};
    SDL_RenderGeometry(renderer_, uploaded, first, 3, nullptr, 0);
    SDL_RenderGeometry(renderer_, uploaded, second, 3, nullptr, 0);
}

void SdlRenderer::drawTextureAdditive(Texture* texture, const Rect& sourcePixels, const Size& quadSize,
                                      const AffineTransform& toWorld, Color4B tintAndAlpha) {
    if (!texture || tintAndAlpha.a == 0) return;
    SDL_Texture* uploaded = textureFor(texture);
    if (!uploaded) return;
    SDL_SetTextureBlendMode(uploaded, SDL_BLENDMODE_ADD);
    drawTexture(texture, sourcePixels, quadSize, toWorld, tintAndAlpha);
    SDL_SetTextureBlendMode(uploaded, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::drawTriangles(const std::vector<Vec2>& worldPoints, Color4B colour) {
    if (colour.a == 0 || (!clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0))) return;
    size_t count = worldPoints.size() - worldPoints.size() % 3;
    if (count == 0) return;
    Rect box;
    if (software_ && splitRectangle(worldPoints, box)) {
        // The software renderer fills triangles pixel by pixel; its rectangle fill blends the same
        // pixels about twice as fast, and the full-screen dimming behind every popup and loader is
        // such a rectangle.
        const SDL_FRect rect{box.getMinX(), float(logicalHeight_) - box.getMaxY(), box.size.width,
                             box.size.height};
        SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
        SDL_RenderFillRectF(renderer_, &rect);
        return;
    }
    std::vector<SDL_Vertex> vertices(count);
    SDL_Color sdlColour = toSdl(colour);
    for (size_t i = 0; i < count; ++i) {
        vertices[i].position = SDL_FPoint{worldPoints[i].x, float(logicalHeight_) - worldPoints[i].y};
        vertices[i].color = sdlColour;
        vertices[i].tex_coord = SDL_FPoint{0, 0};
    }
    SDL_RenderGeometry(renderer_, nullptr, vertices.data(), int(count), nullptr, 0);
}

void SdlRenderer::pushClip(const Rect& worldRect) {
    Clip clip;
    clip.x = int(std::floor(worldRect.getMinX()));
    clip.y = int(std::floor(float(logicalHeight_) - worldRect.getMaxY()));
    clip.w = int(std::ceil(worldRect.getMaxX())) - clip.x;
    clip.h = int(std::ceil(float(logicalHeight_) - worldRect.getMinY())) - clip.y;
    if (!clips_.empty()) {
        const Clip& outer = clips_.back();
        int left = std::max(clip.x, outer.x), top = std::max(clip.y, outer.y);
        int right = std::min(clip.x + clip.w, outer.x + outer.w);
        int bottom = std::min(clip.y + clip.h, outer.y + outer.h);
        clip = Clip{left, top, right - left, bottom - top};
    }
    clip.w = std::max(clip.w, 0);
    clip.h = std::max(clip.h, 0);
    clips_.push_back(clip);
    applyClip();
}

void SdlRenderer::popClip() {
    if (clips_.empty()) return;
    clips_.pop_back();
    applyClip();
}

void SdlRenderer::applyClip() {
    // An empty clip rectangle would switch SDL's clipping off altogether; the draw calls skip
    // drawing instead while one is on top.
    if (clips_.empty() || clips_.back().w <= 0 || clips_.back().h <= 0) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect rect{clips_.back().x, clips_.back().y, clips_.back().w, clips_.back().h};
    SDL_RenderSetClipRect(renderer_, &rect);
}

void SdlRenderer::dropDeletedTextures() {
    std::vector<uint64_t> ids;
    {
        std::lock_guard<std::mutex> hold(deletedLock_);
        ids.swap(deleted_);
    }
    for (uint64_t id : ids) {
        auto found = textures_.find(id);
        if (found == textures_.end()) continue;
        SDL_DestroyTexture(found->second.texture);
        textures_.erase(found);
    }
}

void SdlRenderer::endFrame() {
    SDL_RenderFlush(renderer_);
    dropDeletedTextures();
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastFrame > kTextureKeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderer::present() {
    if (!framePending_) return;
    framePending_ = false;
    if (!target_) SDL_RenderPresent(renderer_);
}

SDL_Surface* SdlRenderer::readPixels() const {
    SDL_RenderFlush(renderer_);
    if (target_) return SDL_ConvertSurfaceFormat(target_, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Rect viewport;
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetViewport(renderer_, &viewport);
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    int width = int(std::floor(viewport.w * scaleX)), height = int(std::floor(viewport.h * scaleY));
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) !=
        0) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

bool SdlRenderer::savePng(const std::string& path, std::string& error, int compressionLevel) const {
    SDL_Surface* pixels = readPixels();
    if (!pixels) {
        error = std::string("cannot read the frame: ") + SDL_GetError();
        return false;
    }
    bool saved = writeRgbaPng(pixels, path, compressionLevel, error);
    SDL_FreeSurface(pixels);
    return saved;
}

}  // namespace engine
