// Start-up of the game to the first drawn frame of the lobby, as a new player's first launch: a
// fresh settings store, empty texture and font caches, the shipped build settings, the game's
// start-up sequence, the splash (its frames and the backgrounds it decodes) and the hand-over, up
// to the end of the first frame in which the lobby is the running scene.
//
// Two ways of drawing the frames:
//   BM_StartUpHeadless          no renderer at all, as a headless run between screenshots: the frames
//                               tick and lay out, no pixels are drawn.
//   BM_StartUpOffscreenRenderer every frame drawn into SDL's software renderer on a 1024x768
//                               offscreen surface, as a headless screenshot draws them.
// Included: everything above, in process, on the virtual clock (the 0.5 s splash takes 31 frames of
// 1/60 s but no real waiting). Left out: process start, SDL's video and audio start, the window and
// its renderer, the display connection (bench/window_start.py measures those), the exit sequence
// and engine shutdown (outside the timed part), and cold disk reads (the content files are in the
// page cache after the first iteration).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "common/BuildSettings.h"
#include "engine/app/Shutdown.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/nodes/Scene.h"
#include "engine/resources/FileUtils.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/storage/UserDefault.h"
#include "menus/Lobby.h"

using namespace engine;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kMostFrames = 600;

bool lobbyIsRunning() {
    Scene* running = Director::getInstance()->getRunningScene();
    return running && running->getTag() == Lobby::kTag;
}

void startUp(benchmark::State& state, bool offscreen) {
    // The game's log lines would only bury the figures.
    logging::setSink([](const std::string&) {});
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        char pattern[] = "/tmp/cardoria-startup-bench-XXXXXX";
        std::string folder = mkdtemp(pattern) ? pattern : "";
        if (folder.empty()) {
            state.SkipWithError("no temporary folder");
            break;
        }
        state.ResumeTiming();

        Clock::instance().reset();
        Clock::instance().setVirtual(true);
        std::string error;
        if (!BuildSettings::getInstance()->loadFromFile(CARDORIA_SOURCE_DIR "/config/cardoria.settings",
                                                        error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        FileUtils::getInstance()->setResourceRoot(CARDORIA_ASSET_DIR);
        FileUtils::getInstance()->setWritablePath(folder + "/");
        UserDefault::setStorePath(folder + "/settings.sqlite");
        std::unique_ptr<SdlRenderer> renderer;
        if (offscreen) renderer = SdlRenderer::createOffscreen(kWidth, kHeight, error);
        Director* director = Director::getInstance();
        GLView* view = GLView::create("Cardoria");
        view->setFrameSize(kWidth, kHeight);
        director->setView(view);
        director->setRenderer(renderer.get());

        auto* app = new GameApp();
        app->initGLContextAttrs();
        app->applicationDidFinishLaunching();
        frames = 0;
        bool lobby = false;
        while (!lobby && frames < kMostFrames) {
            director->mainLoop(1.0f / 60.0f);
            ++frames;
            lobby = lobbyIsRunning();
        }
        // A frame ticks, then brings in a scene change, then draws: the frame that brought the
        // lobby in has drawn it.

        state.PauseTiming();
        if (!lobby) state.SkipWithError("the lobby never came");
        delete app;
        director->setRenderer(nullptr);
        shutdown();
        renderer.reset();
        std::filesystem::remove_all(folder);
        state.ResumeTiming();
    }
    logging::setSink(nullptr);
    state.counters["frames"] = frames;
}

void BM_StartUpHeadless(benchmark::State& state) {
    startUp(state, false);
}
BENCHMARK(BM_StartUpHeadless)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_StartUpOffscreenRenderer(benchmark::State& state) {
    startUp(state, true);
}
BENCHMARK(BM_StartUpOffscreenRenderer)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
