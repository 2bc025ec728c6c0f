// A scene of N sprites entering and leaving: the Director replaces an empty scene with it, one frame
// brings it in (every node enters and, when it runs an action, joins the scheduler), then an empty
// scene replaces it and one frame takes it out (every node leaves and is cleaned up).
//   BM_SceneEnterLeaveWithActions/N     each sprite runs a repeating move, as table pieces do
//   BM_SceneEnterLeaveWithoutActions/N  the same scene with nothing running
// "ns_per_node" is the time divided by N: flat across N when entering and leaving is linear in the
// nodes, growing with N when each node costs more the more there are.
// Included: the two frames' scene changes and the scheduler pass over the entered nodes. Left out:
// building the scene and its actions (outside the timed part), drawing (no renderer), and the
// frame's autorelease pool drain of the built nodes.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/app/Shutdown.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/Texture.h"

using namespace engine;

namespace {

Scene* buildScene(int nodes, bool actions, Texture* texture) {
    Scene* scene = Scene::create();
    scene->retain();
    for (int i = 0; i < nodes; ++i) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(float(i % 100) * 10, float(i / 100 % 70) * 10);
        scene->addChild(sprite);
        if (actions) sprite->runAction(RepeatForever::create(MoveBy::create(1.0f, Vec2(5, 0))));
    }
    return scene;
}

void enterAndLeave(benchmark::State& state, bool actions) {
    const int nodes = int(state.range(0));
    Clock::instance().setVirtual(true);
    std::vector<uint8_t> pixels(8 * 8 * 4, 255);
    Texture* texture = Texture::createWithPixels(pixels, 8, 8);
    texture->retain();
    Director* director = Director::getInstance();
    director->runWithScene(Scene::create());
    director->mainLoop(1.0f / 60.0f);
    for (auto _ : state) {
        state.PauseTiming();
        Scene* scene = buildScene(nodes, actions, texture);
        AutoreleasePool::getInstance()->drain();
        state.ResumeTiming();

        director->replaceScene(scene);
        director->mainLoop(1.0f / 60.0f);  // enters
        director->replaceScene(Scene::create());
        director->mainLoop(1.0f / 60.0f);  // leaves

        state.PauseTiming();
        scene->release();
        AutoreleasePool::getInstance()->drain();
        state.ResumeTiming();
    }
    state.counters["ns_per_node"] = benchmark::Counter(
        double(nodes), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    texture->release();
    shutdown();
}

void BM_SceneEnterLeaveWithActions(benchmark::State& state) {
    enterAndLeave(state, true);
}
BENCHMARK(BM_SceneEnterLeaveWithActions)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);

void BM_SceneEnterLeaveWithoutActions(benchmark::State& state) {
    enterAndLeave(state, false);
}
BENCHMARK(BM_SceneEnterLeaveWithoutActions)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
