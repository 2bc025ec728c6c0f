// One frame drawn through the engine against a plain SDL loop drawing the same pictures at the same
// places on the same kind of renderer: SDL's software renderer into a 1024x768 RGBA surface.
//
// The table: N sprites (card faces and chips of the generated content, upright, unscaled, at whole
// pixel places spread over the screen) and 50 labels of coin amounts in the game's font. The plain
// loop clears and SDL_RenderCopy's the same textures (the same pixels, blend and scale modes) into
// the same rectangles, in the engine's drawing order. Each iteration draws one frame of each, timed
// apart and back to back; "ratio" is engine time over plain time over all iterations, and
// "differing_pixels" compares the two finished frames (0: they are the same picture).
//
// Included on the engine side: Director::drawScene (the frame begun and cleared, the scene walk with
// transforms, opacity and colour, the texture lookups, the draw calls) and SDL's flush, which does
// the pixel work on both sides. Left out: the scheduler, actions and scene changes of a full frame
// (bench/nodes_bench.cpp has those), label rasterising and texture uploads (done once before the
// timing; a label that changes pays them again), presenting to a window.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Shutdown.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/Texture.h"
#include "engine/resources/FileUtils.h"
#include "engine/sdl/SdlRenderer.h"

using namespace engine;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kLabels = 50;
const char* const kPictures[] = {"Cards/hearts/card39.png", "Cards/spades/card14.png",
                                 "Cards/clubs/card1.png",   "Cards/diamonds/card27.png",
                                 "chips/chips100_s.png",    "chips/chips1000_s.png",
                                 "chips/chips10000_s.png",  "Cards/card_back.png"};

struct Placed {
    Texture* texture;
    SDL_Rect rect;  // top-left origin, as SDL draws
};

class Table {
public:
    explicit Table(int sprites) {
        logging::setSink([](const std::string&) {});
        Clock::instance().setVirtual(true);
        FileUtils::getInstance()->setResourceRoot(CARDORIA_ASSET_DIR);
        std::string error;
        engineTarget_ = SdlRenderer::createOffscreen(kWidth, kHeight, error);
        plainSurface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
        plain_ = plainSurface_ ? SDL_CreateSoftwareRenderer(plainSurface_) : nullptr;
        if (!engineTarget_ || !plain_) {
            error_ = "no software renderer: " + error + SDL_GetError();
            return;
        }
        Director* director = Director::getInstance();
        GLView* view = GLView::create("Cardoria");
        view->setFrameSize(kWidth, kHeight);
        director->setView(view);
        Scene* scene = Scene::create();

        uint32_t seed = 12345;
        auto next = [&seed](int range) {
            seed = seed * 1664525u + 1013904223u;
            return int((seed >> 8) % uint32_t(range));
        };
        const int pictureCount = int(sizeof kPictures / sizeof kPictures[0]);
        for (int i = 0; i < sprites; ++i) {
            Sprite* sprite = Sprite::create(kPictures[i % pictureCount]);
            if (!sprite) {
                error_ = std::string("missing picture ") + kPictures[i % pictureCount];
                return;
            }
            add(scene, sprite, next, sprite->getTexture());
        }
        const std::string font = FileUtils::getInstance()->fullPathForFilename("fonts/gadugib.ttf");
        for (int i = 0; i < kLabels; ++i) {
            Label* label = Label::createWithTTF(std::to_string(1000 * (i + 1)), font, 24);
            if (!label || !label->getTexture()) {
                error_ = "the game's font does not load";
                return;
            }
            add(scene, label, next, label->getTexture());
        }
        director->runWithScene(scene);
        director->setRenderer(engineTarget_.get());
        director->mainLoop(1.0f / 60.0f);  // the scene comes in; every texture is uploaded once

        for (Placed& piece : placed_) {
            SDL_Texture*& uploaded = plainTextures_[piece.texture];
            if (!uploaded) {
                int w = piece.texture->getPixelsWide(), h = piece.texture->getPixelsHigh();
                uploaded = SDL_CreateTexture(plain_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
                SDL_UpdateTexture(uploaded, nullptr, piece.texture->getPixels().data(), w * 4);
                SDL_SetTextureBlendMode(uploaded, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(uploaded, SDL_ScaleModeLinear);
            }
        }
    }
    ~Table() {
        for (auto& entry : plainTextures_) SDL_DestroyTexture(entry.second);
        for (Placed& piece : placed_) piece.texture->release();
        if (plain_) SDL_DestroyRenderer(plain_);
        if (plainSurface_) SDL_FreeSurface(plainSurface_);
        Director::getInstance()->setRenderer(nullptr);
        shutdown();
        engineTarget_.reset();
        logging::setSink(nullptr);
    }
    const std::string& error() const { return error_; }

    void drawEngine() { Director::getInstance()->drawScene(); }
    void drawPlain() {
        SDL_SetRenderDrawBlendMode(plain_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(plain_, 0, 0, 0, 255);
        SDL_RenderClear(plain_);
        for (const Placed& piece : placed_)
            SDL_RenderCopy(plain_, plainTextures_[piece.texture], nullptr, &piece.rect);
        SDL_RenderFlush(plain_);
    }
    // Pixels whose colour differs by more than one step between the two frames.
    int differingPixels() const {
        SDL_Surface* engineFrame = engineTarget_->getTargetSurface();
        int differing = 0;
        for (int y = 0; y < kHeight; ++y) {
            const uint8_t* a = static_cast<const uint8_t*>(engineFrame->pixels) + y * engineFrame->pitch;
            const uint8_t* b = static_cast<const uint8_t*>(plainSurface_->pixels) + y * plainSurface_->pitch;
            for (int x = 0; x < kWidth * 4; x += 4) {
                for (int c = 0; c < 3; ++c) {
                    if (std::abs(int(a[x + c]) - int(b[x + c])) > 1) {
                        ++differing;
                        break;
                    }
                }
            }
        }
        return differing;
    }

private:
    template <typename Next>
    void add(Scene* scene, Node* node, Next& next, Texture* texture) {
        int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
        int left = next(kWidth - w), bottom = next(kHeight - h);
        node->setPosition(float(left) + float(w) / 2, float(bottom) + float(h) / 2);
        scene->addChild(node);
        texture->retain();
        placed_.push_back(Placed{texture, SDL_Rect{left, kHeight - bottom - h, w, h}});
    }

    std::string error_;
    std::unique_ptr<SdlRenderer> engineTarget_;
    SDL_Surface* plainSurface_ = nullptr;
    SDL_Renderer* plain_ = nullptr;
    std::vector<Placed> placed_;
    std::map<Texture*, SDL_Texture*> plainTextures_;
};

void BM_DrawFrameEngineVersusPlainSdl(benchmark::State& state) {
    Table table(int(state.range(0)));
    if (!table.error().empty()) {
        state.SkipWithError(table.error().c_str());
        return;
    }
    using Clock = std::chrono::steady_clock;
    double engineSeconds = 0, plainSeconds = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        table.drawEngine();
        Clock::time_point middle = Clock::now();
        table.drawPlain();
        Clock::time_point end = Clock::now();
        double engine = std::chrono::duration<double>(middle - start).count();
        engineSeconds += engine;
        plainSeconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(engine);
    }
    double frames = double(state.iterations());
    state.counters["engine_ms"] = engineSeconds * 1000 / frames;
    state.counters["sdl_ms"] = plainSeconds * 1000 / frames;
    state.counters["ratio"] = engineSeconds / plainSeconds;
    state.counters["differing_pixels"] = table.differingPixels();
    AutoreleasePool::getInstance()->drain();
}
BENCHMARK(BM_DrawFrameEngineVersusPlainSdl)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
