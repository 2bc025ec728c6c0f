// One frame of the busiest table drawn through the engine against a plain SDL loop drawing the same
// textures at the same places, both on SDL's software renderer into a 1024x768 RGBA surface.
//
// The table: the real GameScene on the headless clock (bench/support/TableBench), three seats
// staked with the smallest chip, a stacked shoe of twos and threes against the dealer's 10 and 7,
// seat 0 splits its twos and every hand (the split pair included) is hit to six cards through
// GameScene::act. The frame drawn is the one where the last hand holds its sixth card and waits
// for an answer: 24 player cards, the dealer's two, the chips on the circles, the chip set board,
// the totals and the balance labels, the action buttons, the felt and its furniture.
//
// That frame's draw calls are recorded once (texture, source and destination, angle, flip, tint
// and opacity, additive or blended, clip) and the plain loop replays them with SDL_RenderCopyF /
// SDL_RenderCopyExF (colour and alpha mod set per call) on its own software renderer, clips with
// SDL_RenderSetClipRect, solid triangles with SDL_RenderGeometry. Each iteration draws one frame
// of each, timed apart and back to back; "ratio" is engine time over plain time over all
// iterations, "draw_calls" the recorded texture draws, "differing_pixels" compares the finished
// frames (pixels off by more than one step).
//
// Included on the engine side: Director::drawScene (the frame begun and cleared, the walk of the
// table's scene with its transforms, opacity and colour, the texture lookups, the draw calls) and
// SDL's flush, which does the pixel work on both sides. Left out: the scheduler, the actions and
// the table's logic of a full frame (bench/table_deal_bench.cpp runs those), label rasterising and
// texture uploads (done once before the timing), presenting to a window.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cards/Deck.h"
#include "engine/director/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture.h"
#include "engine/sdl/SdlRenderer.h"
#include "support/TableBench.h"
#include "table/GameScene.h"
#include "table/TableButtons.h"

using namespace engine;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kCardsPerHand = 6;
constexpr float kFrame = 1.0f / 60.0f;

// One draw call as plain SDL makes it.
struct PlainCall {
    Texture* texture = nullptr;  // nullptr: solid triangles
    SDL_Rect source{};
    SDL_FRect destination{};
    double angle = 0;  // degrees, clockwise on screen
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    Color4B colour;
    bool additive = false;
    bool clipped = false;
    SDL_Rect clip{};
    std::vector<SDL_Vertex> triangles;
};

// Keeps one frame's calls in plain SDL terms, with the engine's clip stack resolved per call.
class FrameRecorder : public Renderer {
public:
    void beginFrame(Color4B clearColour) override {
        clear = clearColour;
        calls.clear();
        clips_.clear();
    }
    void drawTexture(Texture* texture, const Rect& sourcePixels, const Size& quadSize,
                     const AffineTransform& toWorld, Color4B tintAndAlpha) override {
        record(texture, sourcePixels, quadSize, toWorld, tintAndAlpha, false);
    }
    void drawTextureAdditive(Texture* texture, const Rect& sourcePixels, const Size& quadSize,
                             const AffineTransform& toWorld, Color4B tintAndAlpha) override {
        record(texture, sourcePixels, quadSize, toWorld, tintAndAlpha, true);
    }
    void drawTriangles(const std::vector<Vec2>& worldPoints, Color4B colour) override {
        if (colour.a == 0 || clippedAway() || worldPoints.size() < 3) return;
        PlainCall call = withClip();
        call.colour = colour;
        for (size_t i = 0; i + 3 <= worldPoints.size(); i += 3) {
            for (size_t k = i; k < i + 3; ++k) {
                SDL_Vertex vertex{};
                vertex.position = SDL_FPoint{worldPoints[k].x, float(kHeight) - worldPoints[k].y};
                vertex.color = SDL_Color{colour.r, colour.g, colour.b, colour.a};
                call.triangles.push_back(vertex);
            }
        }
        calls.push_back(std::move(call));
    }
    void pushClip(const Rect& worldRect) override {
        SDL_Rect clip;
        clip.x = int(std::floor(worldRect.getMinX()));
        clip.y = int(std::floor(float(kHeight) - worldRect.getMaxY()));
        clip.w = int(std::ceil(worldRect.getMaxX())) - clip.x;
        clip.h = int(std::ceil(float(kHeight) - worldRect.getMinY())) - clip.y;
        if (!clips_.empty()) {
            SDL_Rect inner;
            if (!SDL_IntersectRect(&clip, &clips_.back(), &inner)) inner = SDL_Rect{0, 0, 0, 0};
            clip = inner;
        }
        clips_.push_back(clip);
    }
    void popClip() override {
        if (!clips_.empty()) clips_.pop_back();
    }
    void endFrame() override {}

    Color4B clear;
    std::vector<PlainCall> calls;

private:
    bool clippedAway() const { return !clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0); }
    PlainCall withClip() const {
        PlainCall call;
        call.clipped = !clips_.empty();
        if (call.clipped) call.clip = clips_.back();
        return call;
    }
    void record(Texture* texture, const Rect& sourcePixels, const Size& quadSize, const AffineTransform& m,
                Color4B tintAndAlpha, bool additive) {
        if (!texture || tintAndAlpha.a == 0 || clippedAway()) return;
        if (texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) return;
        PlainCall call = withClip();
        call.texture = texture;
        call.source =
            SDL_Rect{int(std::lround(sourcePixels.getMinX())), int(std::lround(sourcePixels.getMinY())),
                     int(std::lround(sourcePixels.size.width)), int(std::lround(sourcePixels.size.height))};
        // The quad's transform as a rotation of a scaled (and maybe mirrored) rectangle.
        const float scaleX = std::sqrt(m.a * m.a + m.b * m.b);
        const float turn = std::atan2(m.b, m.a);
        const float scaleY = -m.c * std::sin(turn) + m.d * std::cos(turn);
        const float width = quadSize.width * scaleX, height = quadSize.height * std::fabs(scaleY);
        const Vec2 centre = m.apply(Vec2(quadSize.width / 2, quadSize.height / 2));
        call.destination =
            SDL_FRect{centre.x - width / 2, float(kHeight) - centre.y - height / 2, width, height};
        // A turn counter-clockwise in the world (y up) is a clockwise-negative angle on screen.
        call.angle = -double(turn) * 180.0 / M_PI;
        if (std::fabs(call.angle) < 1e-4) call.angle = 0;
        call.flip = scaleY < 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
        call.colour = tintAndAlpha;
        call.additive = additive;
        texture->retain();
        calls.push_back(std::move(call));
    }

    std::vector<SDL_Rect> clips_;
};

// The card as the fixtures write it ("2S"): value 1..13 and suit 0 Spades, 1 Hearts, 2 Diamonds, 3 Clubs.
std::pair<int, int> card(int value, char suit) {
    return {value, int(std::string("SHDC").find(suit))};
}

class BusiestTable {
public:
    BusiestTable() : table_(options()) {
        std::string error;
        engineTarget_ = SdlRenderer::createOffscreen(kWidth, kHeight, error);
        plainSurface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
        plain_ = plainSurface_ ? SDL_CreateSoftwareRenderer(plainSurface_) : nullptr;
        if (!engineTarget_ || !plain_) {
            error_ = "no software renderer: " + error + SDL_GetError();
            return;
        }
        if (!playToTheBusiestFrame()) return;
        Director* director = Director::getInstance();
        director->setRenderer(&recorder_);
        director->drawScene();
        director->setRenderer(engineTarget_.get());
        director->drawScene();  // every texture is uploaded once
        for (PlainCall& call : recorder_.calls) {
            if (!call.texture) continue;
            ++drawCalls_;
            SDL_Texture*& uploaded = plainTextures_[call.texture];
            if (!uploaded) {
                int w = call.texture->getPixelsWide(), h = call.texture->getPixelsHigh();
                uploaded = SDL_CreateTexture(plain_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
                SDL_UpdateTexture(uploaded, nullptr, call.texture->getPixels().data(), w * 4);
                SDL_SetTextureScaleMode(uploaded, SDL_ScaleModeLinear);
            }
        }
    }
    ~BusiestTable() {
        for (auto& entry : plainTextures_) SDL_DestroyTexture(entry.second);
        for (PlainCall& call : recorder_.calls)
            if (call.texture) call.texture->release();
        if (plain_) SDL_DestroyRenderer(plain_);
        if (plainSurface_) SDL_FreeSurface(plainSurface_);
        Director::getInstance()->setRenderer(nullptr);
        engineTarget_.reset();
        Deck::setScriptedCards({});
    }
    const std::string& error() const { return error_; }
    int drawCalls() const { return drawCalls_; }
    int textures() const { return int(plainTextures_.size()); }

    void drawEngine() { Director::getInstance()->drawScene(); }
    void drawPlain() {
        SDL_RenderSetClipRect(plain_, nullptr);
        SDL_SetRenderDrawBlendMode(plain_, SDL_BLENDMODE_NONE);
        const Color4B& clear = recorder_.clear;
        SDL_SetRenderDrawColor(plain_, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderClear(plain_);
        SDL_SetRenderDrawBlendMode(plain_, SDL_BLENDMODE_BLEND);
        bool clipped = false;
        for (const PlainCall& call : recorder_.calls) {
            if (call.clipped != clipped || call.clipped) {
                SDL_RenderSetClipRect(plain_, call.clipped ? &call.clip : nullptr);
                clipped = call.clipped;
            }
            if (!call.texture) {
                SDL_RenderGeometry(plain_, nullptr, call.triangles.data(), int(call.triangles.size()),
                                   nullptr, 0);
                continue;
            }
            SDL_Texture* texture = plainTextures_[call.texture];
            SDL_SetTextureBlendMode(texture, call.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(texture, call.colour.r, call.colour.g, call.colour.b);
            SDL_SetTextureAlphaMod(texture, call.colour.a);
            if (call.angle == 0 && call.flip == SDL_FLIP_NONE)
                SDL_RenderCopyF(plain_, texture, &call.source, &call.destination);
            else
                SDL_RenderCopyExF(plain_, texture, &call.source, &call.destination, call.angle, nullptr,
                                  call.flip);
        }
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
    static HeadlessTable::Options options() {
        HeadlessTable::Options options;
        options.seats = 3;
        options.beforeFirstDeal = [](GameScene*) {
            // Seats 0, 1, 2, the dealer's 10, again, the dealer's hole 7; then twos and threes.
            std::vector<std::pair<int, int>> shoe = {card(2, 'S'), card(3, 'S'), card(3, 'H'), card(10, 'S'),
                                                     card(2, 'H'), card(2, 'C'), card(2, 'D'), card(7, 'C')};
            const char suits[] = "SHDC";
            for (int i = 0; i < 32; ++i) shoe.push_back(card(2 + (i / 4) % 2, suits[i % 4]));
            Deck::setScriptedCards(shoe);
        };
        return options;
    }

    // Splits seat 0's twos, hits every hand to six cards and stops where the last one holds its
    // sixth card and waits for an answer.
    bool playToTheBusiestFrame() {
        GameScene* table = table_.table();
        Director* director = Director::getInstance();
        bool split = false;
        for (int frames = 0; frames < 60 * 120; ++frames) {
            director->mainLoop(kFrame);
            if (table->isActionRunning() || table->getPhase() != GameScene::Phase::PlayerTurns) continue;
            const TableView view = table->view();
            const TableView::HandView* hand = view.current();
            if (view.busy || !hand) continue;
            if (!split && view.currentSeat == 0 && view.offers(kSplitButton)) {
                table->act(kSplitButton);
                split = true;
                continue;
            }
            if (hand->cards.size() < size_t(kCardsPerHand)) {
                if (!view.offers(kHitButton)) break;
                table->act(kHitButton);
                continue;
            }
            bool everyHandFull = split;
            for (const TableView::SeatView& seat : view.seats)
                for (const TableView::HandView& each : seat.hands)
                    everyHandFull = everyHandFull && each.cards.size() == size_t(kCardsPerHand);
            if (everyHandFull) {
                for (int settle = 0; settle < 30; ++settle) director->mainLoop(kFrame);
                return true;
            }
            table->act(kStandButton);
        }
        error_ = "the table did not reach three seats, a split and six-card hands";
        return false;
    }

    HeadlessTable table_;
    std::string error_;
    FrameRecorder recorder_;
    std::unique_ptr<SdlRenderer> engineTarget_;
    SDL_Surface* plainSurface_ = nullptr;
    SDL_Renderer* plain_ = nullptr;
    std::map<Texture*, SDL_Texture*> plainTextures_;
    int drawCalls_ = 0;
};

void BM_BusiestTableFrameEngineVersusPlainSdl(benchmark::State& state) {
    BusiestTable table;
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
    state.counters["draw_calls"] = table.drawCalls();
    state.counters["textures"] = table.textures();
    state.counters["differing_pixels"] = table.differingPixels();
}
BENCHMARK(BM_BusiestTableFrameEngineVersusPlainSdl)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
