// One frame of the lobby's invite screen while its friend list scrolls, with 12 friends (one
// screen of them, the floor) and with 120 (the list a busy player has), on SDL's software renderer
// into a 1024x768 RGBA surface, as in a window without a graphics device.
//
// Each iteration moves the list by 7 points (down to its end, then back up from the top) and runs
// one frame: Director::mainLoop (scheduler, actions, the autorelease pool) with its drawScene
// (the whole lobby with the popup over it: scene walk, the list's clip, every friend's tile, picture
// placeholder and name, SDL's flush). Left out: building the list and the labels' first rasterising
// (done once before the timing), picture downloads (the friends have no picture addresses, so every
// tile shows the placeholder), presenting to a window.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "common/BuildSettings.h"
#include "common/GameManager.h"
#include "engine/app/Shutdown.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/nodes/Scene.h"
#include "engine/resources/FileUtils.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/ScrollView.h"
#include "menus/InviteFriendsPopup.h"
#include "menus/Lobby.h"
#include "services/NDKManager.h"

using namespace engine;

namespace {

class InviteScreen {
public:
    explicit InviteScreen(int friends) {
        char pattern[] = "/tmp/cardoria-bench-XXXXXX";
        const char* made = mkdtemp(pattern);
        directory_ = made ? made : "/tmp";
        logging::setSink([](const std::string&) {});
        Clock::instance().reset();
        Clock::instance().setVirtual(true);
        UserDefault::setStorePath(directory_ + "/settings.sqlite");
        FileUtils* files = FileUtils::getInstance();
        files->setResourceRoot(CARDORIA_ASSET_DIR);
        files->setWritablePath(directory_ + "/");
        files->setSearchPaths(GameApp::resourceSearchPaths());
        GameApp::registerGameParts();
        AudioEngine::getInstance()->setBackend(std::make_unique<RecordingAudioBackend>());
        std::string error;
        if (!BuildSettings::getInstance()->loadFromFile(CARDORIA_SOURCE_DIR "/config/cardoria.settings",
                                                        error)) {
            error_ = error;
            return;
        }
        target_ = SdlRenderer::createOffscreen(1024, 768, error);
        if (!target_) {
            error_ = "no software renderer: " + error;
            return;
        }
        Director* director = Director::getInstance();
        GLView* view = GLView::create("Cardoria");
        view->setFrameSize(1024, 768);
        director->setView(view);

        ValueVector list;
        for (int index = 0; index < friends; ++index)
            list.push_back(Value(ValueMap{{"id", Value(std::to_string(100000 + index))},
                                          {"first_name", Value("Friend " + std::to_string(index))}}));
        NDKManager::getInstance()->receiveFacebookFriends(nullptr, Value(ValueMap{{"result", Value(list)}}));
        director->runWithScene(Lobby::createScene());
        director->setRenderer(target_.get());
        frame();
        auto* lobby = dynamic_cast<Lobby*>(director->getRunningScene()->getChildByTag(Lobby::kTag));
        lobby->openInviteFriendsPopup();
        auto* popup = dynamic_cast<InviteFriendsPopup*>(lobby->getChildByTag(InviteFriendsPopup::kTag));
        list_ = popup ? popup->getFriendsView() : nullptr;
        if (!list_) {
            error_ = "the invite screen has no list";
            return;
        }
        frame();
    }
    ~InviteScreen() {
        Director::getInstance()->setRenderer(nullptr);
        shutdown();
        target_.reset();
        Clock::instance().reset();
        logging::setSink(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }
    const std::string& error() const { return error_; }

    // The list 7 points further, turning at either end.
    void scroll() {
        const float lowest = list_->getContentSize().height - list_->getInnerContainerSize().height;
        Vec2 position = list_->getInnerContainerPosition();
        position.y += step_;
        if (position.y > 0 || position.y < lowest) {
            step_ = -step_;
            position.y = std::min(0.0f, std::max(lowest, position.y));
        }
        list_->setInnerContainerPosition(position);
    }
    // mainLoop draws the frame too, the renderer being set.
    void frame() { Director::getInstance()->mainLoop(1.0f / 60.0f); }

private:
    std::string directory_;
    std::string error_;
    std::unique_ptr<SdlRenderer> target_;
    ui::ScrollView* list_ = nullptr;
    float step_ = -7.0f;  // the inner container starts at its top, lowest y
};

void BM_InviteScreenScrolling(benchmark::State& state) {
    InviteScreen screen(int(state.range(0)));
    if (!screen.error().empty()) {
        state.SkipWithError(screen.error().c_str());
        return;
    }
    for (auto _ : state) {
        screen.scroll();
        screen.frame();
    }
}
BENCHMARK(BM_InviteScreenScrolling)->Arg(12)->Arg(120)->Unit(benchmark::kMillisecond);

}  // namespace
