#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "app/GameApp.h"
#include "common/GameManager.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/storage/UserDefault.h"
#include "player/BonusTimer.h"
#include "player/DataModel.h"
#include "player/UserDefaultsClass.h"
#include "support/HeadlessFixture.h"

// Player popups on the headless director: a running scene, the popups' pictures as plain
// rectangles of known sizes, the wall clock at a fixed time and taps at the centre of nodes.
class PlayerSceneFixture : public HeadlessFixture {
protected:
    // 2024-03-05 10:00:00 UTC.
    static constexpr int64_t kStartTime = 1709632800;

    void SetUp() override {
        HeadlessFixture::SetUp();
        GameApp::registerGameParts();
        const std::pair<const char*, std::pair<int, int>> images[] = {
            {"dailyChallenge_pop_bg.png", {600, 400}},
            {"collect_btn.png", {160, 60}},
            {"collect_btn_tap.png", {160, 60}},
            {"arearpopup_base.png", {500, 350}},
            {"thanksbutton.png", {150, 56}},
            {"thanksbutton_tap.png", {150, 56}},
            {"stat_base.png", {700, 620}},
            {"nametab_base.png", {600, 70}},
            {"closebutton.png", {60, 60}},
            {"resetbutton.png", {170, 60}},
            {"resetbutton_tap.png", {170, 60}},
            {"loading_base.png", {200, 200}},
            {"loading_icon.png", {80, 80}},
            {"lobbybg.png", {1024, 768}},
            {"titleart.png", {500, 200}},
        };
        for (const auto& [name, size] : images) ASSERT_TRUE(writeTestImage(name, size.first, size.second));
        std::filesystem::create_directories(std::filesystem::path(contentRoot()) / "fonts");
        std::filesystem::copy_file(fontFile(),
                                   std::filesystem::path(contentRoot()) / "fonts" / "gadugib.ttf");
        startScene();
    }

    void destroyGameSingletons() override { UserDefaultsClass::setTaskBannerPresenter(nullptr); }

    // As after a restart of the game on the same store: a fresh engine, singletons and scene.
    void restart() {
        relaunchEngine();
        startScene();
    }

    static engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
    static void frame() { engine::Director::getInstance()->mainLoop(1.0f / 60.0f); }

    // Touch down and up at the centre of the node, as a finger would, then one frame.
    static void tap(const engine::Node* node) { tapAt(centreOf(node)); }
    static void tapAt(const engine::Vec2& point) {
        engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
        events->dispatchTouch(engine::TouchPhase::BEGAN, point);
        events->dispatchTouch(engine::TouchPhase::ENDED, point);
        frame();
    }
    static void backKey() {
        engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
        events->dispatchKey(engine::EventKeyboard::KeyCode::KEY_BACK, true);
        events->dispatchKey(engine::EventKeyboard::KeyCode::KEY_BACK, false);
        frame();
    }

    size_t soundsPlayed(const std::string& file) const { return audio()->count("playEffect", file); }

    engine::Scene* scene = nullptr;

private:
    void startScene() {
        useTestContent();
        engine::Clock::instance().setWallTime(static_cast<double>(kStartTime));
        engine::random::seed(7);
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        frame();
    }
    // The game's font when the content is built, else a TrueType font of the system.
    static std::filesystem::path fontFile() {
        std::filesystem::path built = std::filesystem::path(CARDORIA_ASSET_DIR) / "fonts" / "gadugib.ttf";
        if (std::filesystem::exists(built)) return built;
        return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    }
};
