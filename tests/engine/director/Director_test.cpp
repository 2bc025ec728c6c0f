/*
 * Drives the director frame by frame and checks what one pass of the main loop does and in which
 * order. Scene changes are followed through a journal in which each scene notes its entering,
 * leaving and destruction. The other tests look at the notification node, stopping and starting,
 * tasks posted from another thread, and the view's size arithmetic. Changes requested between or
 * during frames are judged after a call to frames, since that is when they take effect.
 */
#include <gtest/gtest.h>

#include <thread>

#include "../base/EngineTestSupport.h"
#include "engine/renderer/RecordingRenderer.h"

using namespace engine;
using enginetest::EngineTest;
using enginetest::kFrame;
using enginetest::ProbeNode;

class DirectorTest : public EngineTest {
protected:
    // A scene whose enter / exit land in the journal.
    class JournalScene : public Scene {
    public:
        // Does the steps of a create method by hand to get this subclass. The scene comes back
        // autoreleased, so it lives on only if someone, here the director, takes it over.
        static JournalScene* create(std::vector<std::string>* journal, const std::string& name) {
            auto* scene = new JournalScene();
            scene->init();
            scene->journal_ = journal;
            scene->setName(name);
            scene->autorelease();
            return scene;
        }
        void onEnter() override {
            journal_->push_back("enter " + getName());
            Scene::onEnter();
        }
        void onExit() override {
            journal_->push_back("exit " + getName());
            Scene::onExit();
        }
        ~JournalScene() override { journal_->push_back("gone " + getName()); }

    private:
        std::vector<std::string>* journal_ = nullptr;
    };
    // Outlives the scenes, which may die at tear-down.
    std::vector<std::string> journal;
};

TEST_F(DirectorTest, ReplaceSceneTakesEffectAtTheEndOfTheFrame) {
    auto* first = JournalScene::create(&journal, "lobby");
    director->replaceScene(first);
    frames(1);
    auto* second = JournalScene::create(&journal, "table");
    bool ranDuringFrame = false;
    // With a delay of 0 this fires in the next frame and asks for the switch from inside it. The
    // running scene is read right after the request and must still be the first one.
    first->scheduleOnce(
        [&](float) {
            director->replaceScene(second);
            ranDuringFrame = director->getRunningScene() == first;
        },
        0, "switch");
    // Drops "enter lobby", so that the journal shows the switch alone.
    journal.clear();
    frames(1);
    EXPECT_TRUE(ranDuringFrame);
    EXPECT_EQ(director->getRunningScene(), second);
    // The old scene leaves before the new one enters, but is freed only afterwards.
    EXPECT_EQ(journal, (std::vector<std::string>{"exit lobby", "enter table", "gone lobby"}));
}

TEST_F(DirectorTest, PushAndPopKeepTheSceneUnderneath) {
    auto* base = JournalScene::create(&journal, "base");
    director->replaceScene(base);
    frames(1);
    director->pushScene(JournalScene::create(&journal, "top"));
    frames(1);
    EXPECT_EQ(director->getRunningScene()->getName(), "top");
    EXPECT_EQ(director->getSceneStackSize(), 2u);
    director->popScene();
    frames(1);
    EXPECT_EQ(director->getRunningScene(), base);
    // The base scene leaves and enters again with no "gone" between, because the stack keeps it.
    // The popped scene is freed once the base has entered.
    EXPECT_EQ(journal, (std::vector<std::string>{"enter base", "exit base", "enter top", "exit top",
                                                 "enter base", "gone top"}));
    director->popScene();  // nothing under the last scene
    frames(1);
    EXPECT_EQ(director->getRunningScene(), base);
}

TEST_F(DirectorTest, NotificationNodeStaysAcrossScenesAndDrawsLast) {
    Sprite* notification = enginetest::solidSprite(3, 3);
    director->setNotificationNode(notification);
    // It runs as soon as it is set, without being part of a scene.
    EXPECT_TRUE(notification->isRunning());
    Sprite* onScene = enginetest::solidSprite(2, 2);
    scene->addChild(onScene);
    RecordingRenderer renderer;
    director->setRenderer(&renderer);
    int ticks = 0;
    notification->schedule([&](float) { ++ticks; }, "tick");
    // The change falls within the two frames below; a tick in both shows that the notification's
    // schedule does not stop with the old scene.
    director->replaceScene(Scene::create());
    frames(2);
    EXPECT_EQ(ticks, 2);
    EXPECT_TRUE(notification->isRunning());
    auto draws = renderer.textureCalls();
    ASSERT_EQ(draws.size(), 1u);  // the old scene's sprite is gone with it
    EXPECT_EQ(draws.back().textureId, notification->getTexture()->getId());
}

TEST_F(DirectorTest, StoppedAnimationRunsNoFrames) {
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, "tick");
    director->stopAnimation();
    // Stopped frames must not move the game clock either. After the restart it advances by just
    // the five frames that ran, with no catching up.
    double before = Clock::instance().gameTime();
    frames(5);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(director->getTotalFrames(), 0u);
    EXPECT_EQ(Clock::instance().gameTime(), before);
    director->startAnimation();
    frames(5);
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(director->getTotalFrames(), 5u);
    EXPECT_NEAR(Clock::instance().gameTime() - before, 5 * kFrame, 1e-6);
}

TEST_F(DirectorTest, PostedTasksRunOnTheMainLoopBeforeSchedules) {
    std::vector<std::string> order;
    scene->schedule([&](float) { order.push_back("schedule"); }, "tick");
    std::thread worker([&] { MainThreadQueue::getInstance().post([&] { order.push_back("task"); }); });
    // Once joined, the worker has queued its task, so the empty list shows that posting ran
    // nothing on the worker's thread. It also makes the frame below certain to find the task.
    worker.join();
    EXPECT_TRUE(order.empty());
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"task", "schedule"}));
}

TEST_F(DirectorTest, ViewSizesFollowThePolicy) {
    EXPECT_EQ(director->getView(), nullptr);
    EXPECT_EQ(director->getWinSize(), Size(1024, 768));
    GLView* view = GLView::createWithRect("Cardoria", Rect(0, 0, 2048, 1000));
    director->setView(view);
    // NO_BORDER takes the larger of the two scales, 2048 / 1024 = 2 against 1000 / 768, about 1.3.
    // The height then shows 1000 / 2 = 500 of 768 units, and the hidden 268 are split evenly,
    // which puts the visible origin at 134.
    view->setDesignResolutionSize(1024, 768, ResolutionPolicy::NO_BORDER);
    EXPECT_FLOAT_EQ(view->getScaleX(), 2.0f);
    EXPECT_EQ(director->getVisibleSize(), Size(1024, 500));
    EXPECT_EQ(director->getVisibleOrigin(), Vec2(0, 134));
    // SHOW_ALL takes the smaller scale, about 1.3, so the whole design area fits. The frame size
    // stays as the view was created.
    view->setDesignResolutionSize(1024, 768, ResolutionPolicy::SHOW_ALL);
    EXPECT_EQ(director->getVisibleSize(), Size(1024, 768));
    EXPECT_EQ(view->getFrameSize(), Size(2048, 1000));
}
