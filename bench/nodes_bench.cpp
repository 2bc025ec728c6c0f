// Frame cost of a busy table: 2,000 sprites in a tree, each running a move, scale and fade
// sequence forever, with and without drawing into the recording renderer.
// Included: the scheduler and the actions, the scene walk with its transforms, and (second bench)
// recording every draw call. Left out: pixels. The recording renderer draws nothing, so no texture
// is uploaded and no pixel is blended; bench/draw_bench.cpp measures drawing through SDL's software
// renderer against a plain SDL loop.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/RecordingRenderer.h"
#include "engine/renderer/Texture.h"

using namespace engine;

namespace {
constexpr int kGroups = 40;
constexpr int kPerGroup = 49;  // 40 groups + 1,960 sprites = 2,000 nodes

Scene* buildScene() {
    std::vector<uint8_t> pixels(16 * 16 * 4, 255);
    Texture* texture = Texture::createWithPixels(pixels, 16, 16);
    Scene* scene = Scene::create();
    for (int g = 0; g < kGroups; ++g) {
        Node* group = Node::create();
        group->setPosition(float(g * 25), 100);
        scene->addChild(group);
        for (int i = 0; i < kPerGroup; ++i) {
            Sprite* sprite = Sprite::createWithTexture(texture);
            sprite->setPosition(float(i % 7) * 20, float(i / 7) * 20);
            group->addChild(sprite, i % 3);
            float phase = 0.01f * float(i);
            sprite->runAction(RepeatForever::create(
                Sequence::create(MoveBy::create(0.5f + phase, Vec2(30, 10)), ScaleTo::create(0.3f, 1.5f),
                                 FadeTo::create(0.4f, 100), nullptr)));
        }
    }
    return scene;
}

void runFrames(benchmark::State& state, Renderer* renderer) {
    Clock::instance().setVirtual(true);
    Director* director = Director::getInstance();
    director->runWithScene(buildScene());
    director->setRenderer(renderer);
    director->mainLoop(1.0f / 60.0f);
    for (auto _ : state) director->mainLoop(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * (kGroups + kGroups * kPerGroup));
    Director::destroyInstance();
    AutoreleasePool::getInstance()->drain();
}
}  // namespace

static void BM_FrameWithoutRenderer(benchmark::State& state) {
    runFrames(state, nullptr);
}
BENCHMARK(BM_FrameWithoutRenderer)->Unit(benchmark::kMicrosecond);

static void BM_FrameWithRecordingRenderer(benchmark::State& state) {
    RecordingRenderer renderer;
    runFrames(state, &renderer);
}
BENCHMARK(BM_FrameWithRecordingRenderer)->Unit(benchmark::kMicrosecond);
