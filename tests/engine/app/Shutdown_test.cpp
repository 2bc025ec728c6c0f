#include "engine/app/Shutdown.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "../base/EngineTestSupport.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animate.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Ref.h"
#include "engine/network/HttpClient.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/storage/UserDefault.h"

using namespace engine;

namespace {
// Threads of this process, from /proc.
int threadCount() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "Threads:") {
            int count = 0;
            status >> count;
            return count;
        }
        status.ignore(4096, '\n');
    }
    return -1;
}

// Everything the game keeps in singletons in use at once: a running scene with actions and
// timers, textures and sprite frames, a named animation, audio, stored settings, a request in
// flight and a registered step of a game singleton. Torn down by the one shutdown only.
class ShutdownTest : public ::testing::Test {
protected:
    void SetUp() override {
        liveBefore = Ref::getLiveCount();
        // A thread started and joined first, so that threads a sanitizer starts along with the
        // first one are already counted.
        std::thread([] {}).join();
        threadsBefore = threadCount();
        folder = std::filesystem::temp_directory_path() / ("cardoria-shutdown-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        UserDefault::setStorePath((folder / "settings.sqlite").string());
        Clock::instance().setVirtual(true);

        Director* director = Director::getInstance();
        Scene* scene = Scene::create();
        director->runWithScene(scene);
        Sprite* sprite = enginetest::solidSprite(8, 8);
        scene->addChild(sprite);
        sprite->runAction(MoveBy::create(5, Vec2(10, 0)));
        sprite->schedule([](float) {}, 0.5f, "tick");
        handle = director->getScheduler()->scheduleTimer([](float) {}, 1);

        Texture* texture = enginetest::solidTexture(4, 4);
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(0, 0, 4, 4));
        SpriteFrameCache::getInstance()->addSpriteFrame(frame, "chip.png");
        AnimationCache::getInstance()->addAnimation(Animation::createWithSpriteFrames({frame, frame}, 0.1f),
                                                    "flip");
        AudioEngine::getInstance()->setBackend(std::make_unique<RecordingAudioBackend>());
        UserDefault::getInstance()->setIntegerForKey("coins", 5);
        addShutdownStep("game", [this] { ++gameSteps; });
        director->mainLoop(enginetest::kFrame);
        // Carried by a worker thread (nothing listens on the discard port); the answer waits for a
        // frame that never comes.
        auto* request = new network::HttpRequest();
        request->setUrl("http://127.0.0.1:9/config");
        request->setResponseCallback([](network::HttpClient*, network::HttpResponse*) {});
        network::HttpClient::getInstance()->send(request);
        request->release();
    }

    void TearDown() override {
        engine::shutdown();
        Clock::instance().reset();
        std::filesystem::remove_all(folder);
    }

    // After shutdown: not one engine object or worker thread is left.
    void expectNothingLeft() {
        EXPECT_EQ(Ref::getLiveCount(), liveBefore);
        EXPECT_EQ(threadCount(), threadsBefore);
        EXPECT_EQ(Director::getInstanceIfCreated(), nullptr);
        EXPECT_FALSE(handle.isScheduled());
        EXPECT_EQ(gameSteps, 1);
    }

    long liveBefore = 0;
    int threadsBefore = 0;
    int gameSteps = 0;
    TimerHandle handle;
    std::filesystem::path folder;
};
}  // namespace

// The same fixture twice in one process, with a second shutdown on top: each ends with what the
// process had before it.
TEST_F(ShutdownTest, LeavesNoEngineObjectOrThreadBehind) {
    engine::shutdown();
    expectNothingLeft();
    engine::shutdown();  // again: nothing to do, nothing breaks
    EXPECT_EQ(gameSteps, 1);
}

TEST_F(ShutdownTest, TheEngineComesBackAfterIt) {
    engine::shutdown();
    expectNothingLeft();
    // Everything can be set up again after a shutdown, stored settings included.
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("coins", 0), 5);
    Director::getInstance()->runWithScene(Scene::create());
    Director::getInstance()->mainLoop(enginetest::kFrame);
    EXPECT_NE(Director::getInstance()->getRunningScene(), nullptr);
}
