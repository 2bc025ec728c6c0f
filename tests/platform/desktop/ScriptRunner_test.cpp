/*
 * Drives scripts through a ScriptRunner against a small live scene and checks the touches, keys,
 * log lines, error lines and host calls that come out. The fixture builds the scene with one node
 * of tag 7, whose listeners record into the fixture's vectors. runnerFor() parses a script into a
 * runner, and runToEnd() then alternates between that runner and the engine's main loop for as
 * long as frames are wanted. Tests that must change something in the middle of a script call
 * runUntilFrame() and frameDone() themselves. Hooks are filled in before runnerFor() passes them
 * to the runner.
 */
#include "platform/desktop/ScriptRunner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/app/Shutdown.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/storage/UserDefault.h"

using desktop::ScriptRunner;
using engine::TouchPhase;

namespace {

// Records what the runner asks of its host and answers from plain fields that a test sets.
// requestClose() only counts: it leaves ended alone, so the test decides at which point the game
// is over.
class FakeHost : public desktop::ScriptHost {
public:
    bool saveShot(const std::string& path, std::string& error) override {
        // The path is noted before the outcome is decided, so a failed shot is recorded too. error
        // is written only on failure.
        shots.push_back(path);
        if (shotError.empty()) return true;
        error = shotError;
        return false;
    }
    void setBackground(bool background) override { backgrounds.push_back(background); }
    bool hasGameEnded() const override { return ended; }
    void requestClose() override { ++closeRequests; }

    int closeRequests = 0;
    std::vector<std::string> shots;
    // Empty means that shots succeed. Other text makes saveShot() fail with it, so "disk full"
    // comes out as "script:1: error: shot: disk full".
    std::string shotError;
    std::vector<bool> backgrounds;
    bool ended = false;
};

// One touch callback. The position is copied out, so a record does not depend on the Touch object
// once the callback has returned.
struct TouchSeen {
    TouchPhase phase;
    engine::Vec2 at;
};

// The engine's director, clock, log sink and settings store are shared by the whole process, so
// what SetUp() installs TearDown() has to take down again, or it would leak into the next test.
class ScriptRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp() replaces the X's in place, so this has to be a writable array and not a
        // pointer to a literal.
        char folder[] = "/tmp/cardoria-runner-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        folder_ = folder;
        // Set before any test asks for UserDefault, so that the settings land in this test's own
        // folder.
        engine::UserDefault::setStorePath(folder_ + "/settings.sqlite");
        engine::logging::setSink([this](const std::string& line) { output_.push_back(line); });
        // Game time then follows the frames and not the wall clock: a wait of one second is 60
        // frames run as fast as they go.
        engine::Clock::instance().setVirtual(true);

        engine::Scene* scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        // A button-like node at (100,200), 40x20: its centre is (120,210).
        target_ = engine::Node::create();
        target_->setPosition(100, 200);
        target_->setContentSize(engine::Size(40, 20));
        // 0 is the z order and 7 the tag, the one that scripts select with tag:7. Both appear in
        // the dump text "Node tag=7 z=0".
        scene->addChild(target_, 0, 7);
        auto* touches = engine::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
            // Takes each touch it is offered without testing it against the node's bounds, which
            // is why the touch at (5,6), well outside the node, is recorded as well.
            touches_.push_back({TouchPhase::BEGAN, t->getLocation()});
            return true;
        };
        touches->onTouchMoved = [this](engine::Touch* t, engine::Event*) {
            touches_.push_back({TouchPhase::MOVED, t->getLocation()});
        };
        touches->onTouchEnded = [this](engine::Touch* t, engine::Event*) {
            touches_.push_back({TouchPhase::ENDED, t->getLocation()});
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            touches, target_);
        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](engine::EventKeyboard::KeyCode code, engine::Event*) {
            keys_.push_back({code, true});
        };
        keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event*) {
            keys_.push_back({code, false});
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            keys, target_);
    }

    void TearDown() override {
        // The sink captures this, so it is removed while the fixture still exists. Secrets are
        // cleared because they would otherwise be cut out of a later test's output. The engine
        // shuts down before the folder is deleted, since the settings file lives there.
        engine::logging::setSink(nullptr);
        engine::logging::clearSecrets();
        engine::shutdown();
        engine::Clock::instance().reset();
        std::string command = "rm -rf '" + folder_ + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    // The error sink captures this, so the runner must not outlive the fixture. A local in the
    // test body is destroyed in time.
    std::unique_ptr<ScriptRunner> runnerFor(const std::string& script, bool realTime = false) {
        std::vector<desktop::Command> commands;
        desktop::ParseError error;
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile
        // in a function that returns one.
        EXPECT_TRUE(desktop::parseScript(script, commands, error)) << error.line << ": " << error.message;
        auto runner = std::make_unique<ScriptRunner>(commands, host_, hooks_, realTime);
        runner->setErrorSink([this](const std::string& line) { errors_.push_back(line); });
        return runner;
    }

    // Runs the script as a headless run does; returns the number of frames it took.
    int runToEnd(ScriptRunner& runner) {
        int frames = 0;
        // The runner acts first, then the engine runs one frame, then frameDone() reports it, so
        // the effects of a command are in place for the frame that follows. Finished and Failed
        // both end the loop, so callers tell them apart by getStatus() or errors_.
        while (runner.runUntilFrame() == ScriptRunner::Status::NeedsFrame) {
            engine::Director::getInstance()->mainLoop(1.0f / 60);
            runner.frameDone(1.0 / 60);
            ++frames;
        }
        return frames;
    }

    std::string folder_;
    FakeHost host_;
    desktop::ScriptHooks hooks_;
    engine::Node* target_ = nullptr;
    std::vector<std::string> output_, errors_;
    std::vector<TouchSeen> touches_;
    std::vector<std::pair<engine::EventKeyboard::KeyCode, bool>> keys_;
};

}  // namespace

TEST_F(ScriptRunnerTest, WaitsLetGameTimePassFrameByFrame) {
    auto runner = runnerFor("wait 0\nwait 0.5\nwait 1\n");
    double start = engine::Clock::instance().gameTime();
    // Even wait 0 costs one frame. At 60 frames a second the other two take 30 and 60, which makes
    // 91 frames and 91/60 seconds of game time.
    EXPECT_EQ(runToEnd(*runner), 1 + 30 + 60);
    EXPECT_EQ(runner->getStatus(), ScriptRunner::Status::Finished);
    EXPECT_NEAR(engine::Clock::instance().gameTime() - start, 91.0 / 60, 1e-4);
}

TEST_F(ScriptRunnerTest, RealTimeWaitsCountMeasuredFrames) {
    // In real time the wait adds up the seconds given to frameDone(): after three frames 0.09 is
    // still short of 0.1, and the fourth reaches 0.12. A count fixed at 60 frames a second would
    // have been 6. The second wait adds its single frame.
    auto runner = runnerFor("wait 0.1\nwait 0\n", true);
    int frames = 0;
    while (runner->runUntilFrame() == ScriptRunner::Status::NeedsFrame) {
        // No main loop runs here, as only the time passed in matters to the count.
        runner->frameDone(0.03);
        ++frames;
    }
    EXPECT_EQ(frames, 4 + 1);
}

TEST_F(ScriptRunnerTest, TouchesLandOnTheNodeCentre) {
    auto runner = runnerFor("tap tag:7\npress tag:7\nwait 0\nrelease\ntouch 5 6\n");
    runToEnd(*runner);
    // tap and touch each give a begin and an end, while press and release give one half each: 2 +
    // 1 + 1 + 2. ASSERT stops the test before the indexing below could run past the vector.
    ASSERT_EQ(touches_.size(), 6u);
    const TouchPhase phases[] = {TouchPhase::BEGAN, TouchPhase::ENDED, TouchPhase::BEGAN,
                                 TouchPhase::ENDED, TouchPhase::BEGAN, TouchPhase::ENDED};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(touches_[i].phase, phases[i]) << i;
    for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(touches_[i].at.equals(engine::Vec2(120, 210))) << i;
    EXPECT_TRUE(touches_[4].at.equals(engine::Vec2(5, 6)));
    EXPECT_TRUE(errors_.empty());
}

TEST_F(ScriptRunnerTest, DragMovesInStepsOnePerFrame) {
    auto runner = runnerFor("drag tag:7 320 410\n");
    // Each step costs one frame. The begin and the end add events but no frames, hence kDragSteps
    // frames against kDragSteps + 2 touches.
    EXPECT_EQ(runToEnd(*runner), ScriptRunner::kDragSteps);
    ASSERT_EQ(touches_.size(), size_t(ScriptRunner::kDragSteps) + 2);
    EXPECT_EQ(touches_.front().phase, TouchPhase::BEGAN);
    EXPECT_TRUE(touches_.front().at.equals(engine::Vec2(120, 210)));
    // The drag covers 200 in both directions, so its first step goes 20 from (120,210).
    EXPECT_TRUE(touches_[1].at.equals(engine::Vec2(140, 230)));  // a tenth of the way
    for (int i = 1; i <= ScriptRunner::kDragSteps; ++i)
        EXPECT_EQ(touches_[size_t(i)].phase, TouchPhase::MOVED);
    // The last move already lies on the target, so the touch ends where it last moved and does not
    // jump on release.
    EXPECT_TRUE(touches_[size_t(ScriptRunner::kDragSteps)].at.equals(engine::Vec2(320, 410)));
    EXPECT_EQ(touches_.back().phase, TouchPhase::ENDED);
    EXPECT_TRUE(touches_.back().at.equals(engine::Vec2(320, 410)));
}

TEST_F(ScriptRunnerTest, KeysAndTheBackKey) {
    using engine::EventKeyboard;
    // SDL names may hold spaces: the name is the rest of the line.
    auto runner =
        runnerFor("back\nkey Return\nkey Escape\nkey Backspace\nkey Keypad Enter  # the pad's own\n");
    runToEnd(*runner);
    // Escape and Backspace arrive as the same code as the back command, and Return and Keypad
    // Enter share KEY_ENTER. Each key is a press followed by its release.
    std::vector<std::pair<EventKeyboard::KeyCode, bool>> expected = {
        {EventKeyboard::KeyCode::KEY_BACK, true},  {EventKeyboard::KeyCode::KEY_BACK, false},
        {EventKeyboard::KeyCode::KEY_ENTER, true}, {EventKeyboard::KeyCode::KEY_ENTER, false},
        {EventKeyboard::KeyCode::KEY_BACK, true},  {EventKeyboard::KeyCode::KEY_BACK, false},
        {EventKeyboard::KeyCode::KEY_BACK, true},  {EventKeyboard::KeyCode::KEY_BACK, false},
        {EventKeyboard::KeyCode::KEY_ENTER, true}, {EventKeyboard::KeyCode::KEY_ENTER, false},
    };
    EXPECT_EQ(keys_, expected);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(ScriptRunnerTest, LeadingSetsAreWrittenBeforeTheGameStarts) {
    auto runner = runnerFor(
        "set a int 5\nset b text hello  world\nwait 0\nset c double 0.1\n"
        "get a int\nget b text\nget c double\nget missing float\n"
        "set f float 0.2\nget f float\nset t bool true\nget t bool\nget lines text\n");
    // Only the sets ahead of the first other command count as leading: a and b are stored, while c
    // comes after a wait and is still absent at the check below.
    runner->applyLeadingSettings();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    EXPECT_EQ(store->getIntegerForKey("a"), 5);
    EXPECT_EQ(store->getStringForKey("b"), "hello  world");
    EXPECT_FALSE(store->hasKey("c"));
    // A real line break in a stored value is printed as a backslash and an n, so that each get
    // stays on one line of output.
    store->setStringForKey("lines", "one\ntwo");
    runToEnd(*runner);
    EXPECT_EQ(output_,
              (std::vector<std::string>{"get a = 5", "get b = hello  world", "get c = 0.1", "get missing = 0",
                                        "get f = 0.2", "get t = true", "get lines = one\\ntwo"}));
}

// Each case ends in an echo that must not run. The error names the script line of the command that
// failed, counted from 1.
TEST_F(ScriptRunnerTest, CommandsThatCannotBeCarriedOutStopTheScript) {
    host_.shotError = "disk full";
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"wait 0\ntap tag:99\necho after", "script:2: error: no visible node matches tag:99"},
        {"release\necho after", "script:1: error: release without a press"},
        {"press tag:7\ntap tag:7\necho after", "script:2: error: a touch is still down (release it first)"},
        {"expect tag:99\necho after", "script:1: error: expected a visible node matching tag:99"},
        {"expect-not tag:7\necho after",
         "script:1: error: expected no visible node matching tag:7, found 1 (first: Node tag=7 z=0 "
         "pos=(100.0,200.0) size=(40.0,20.0) scale=1 opacity=255)"},
        {"dump tag:5 > tag:7\necho after", "script:1: error: no visible node matches tag:5 > tag:7"},
        {"shoe AS KD\necho after", "script:1: error: shoe is not available in this build of the game"},
        {"bridge {}\necho after", "script:1: error: bridge is not available in this build of the game"},
        {"scene 2\necho after", "script:1: error: scene is not available in this build of the game"},
        {"shot frame.png\necho after", "script:1: error: shot: disk full"},
    };
    for (const Case& c : cases) {
        // The sinks write into the same two vectors for all cases, so they are emptied before each
        // one.
        errors_.clear();
        output_.clear();
        auto runner = runnerFor(c.script);
        runToEnd(*runner);
        EXPECT_EQ(runner->getStatus(), ScriptRunner::Status::Failed) << c.script;
        EXPECT_EQ(errors_, std::vector<std::string>{c.error}) << c.script;
        EXPECT_TRUE(output_.empty()) << c.script;
        // a press left down by the case is let go before the next one
        engine::Director::getInstance()->getEventDispatcher()->dispatchTouch(TouchPhase::CANCELLED, {0, 0},
                                                                             0);
    }
}

TEST_F(ScriptRunnerTest, HooksReachTheGame) {
    std::vector<desktop::CardSpec> shoe;
    std::vector<std::pair<int, int>> scenes;
    std::vector<std::string> messages;
    // These lambdas hold references to locals declared before the runner, which therefore live
    // until after it is destroyed.
    hooks_.queueShoe = [&](const std::vector<desktop::CardSpec>& cards, std::string&) {
        shoe = cards;
        return true;
    };
    hooks_.runScene = [&](int type, int table, std::string&) {
        scenes.emplace_back(type, table);
        return true;
    };
    hooks_.deliverBridge = [&](const std::string& message, std::string& error) {
        messages.push_back(message);
        // The text is set on both calls but reported only for the second, where the size has
        // reached 2 and false is returned. The return value decides, not the text.
        error = "not for this game";
        return messages.size() < 2;
    };
    auto runner =
        runnerFor("shoe 10S 7H\nscene 4 3\nscene 2\nbridge {\"a\": 1}\nbridge {\"b\": 2}\necho after\n");
    runToEnd(*runner);
    ASSERT_EQ(shoe.size(), 2u);
    EXPECT_EQ(shoe[0].value, 10);
    EXPECT_EQ(shoe[1].suit, 1);
    // A scene without a table reaches the hook with table 0.
    EXPECT_EQ(scenes, (std::vector<std::pair<int, int>>{{4, 3}, {2, 0}}));
    EXPECT_EQ(messages, (std::vector<std::string>{"{\"a\": 1}", "{\"b\": 2}"}));
    EXPECT_EQ(errors_, std::vector<std::string>{"script:5: error: bridge: not for this game"});
}

TEST_F(ScriptRunnerTest, PauseResumeShotAndDump) {
    auto runner = runnerFor("pause\nresume\nshot out/a.png\ndump\ndump tag:7\n");
    runToEnd(*runner);
    EXPECT_EQ(host_.backgrounds, (std::vector<bool>{true, false}));
    EXPECT_EQ(host_.shots, std::vector<std::string>{"out/a.png"});
    ASSERT_EQ(output_.size(), 3u);
    // rfind with position 0 can match only at the start, so this tests a prefix and leaves the
    // rest of the line open.
    EXPECT_EQ(output_[0].rfind("Scene tag=-1 z=0 pos=(0.0,0.0) size=(1024.0,768.0)", 0), 0u) << output_[0];
    // A child is indented by two spaces under its parent. Dumped through a selector, the same node
    // becomes the root and loses the indent.
    EXPECT_EQ(output_[1].rfind("  Node tag=7 ", 0), 0u) << output_[1];
    EXPECT_EQ(output_[2].rfind("Node tag=7 ", 0), 0u) << output_[2];
}

TEST_F(ScriptRunnerTest, AfterTheGameEndsOnlyWaitsAndEchoesRemain) {
    auto runner = runnerFor("wait 5\nwait 2\necho still here\ntap tag:7\n");
    EXPECT_EQ(runner->runUntilFrame(), ScriptRunner::Status::NeedsFrame);
    host_.ended = true;
    // One call gets through the wait in progress, the second wait and the echo, without
    // frameDone() in between: once the game has ended, waits no longer ask for frames. The tap
    // then fails.
    EXPECT_EQ(runner->runUntilFrame(), ScriptRunner::Status::Failed);
    EXPECT_EQ(output_, std::vector<std::string>{"still here"});
    EXPECT_EQ(errors_, std::vector<std::string>{"script:4: error: the game has ended"});
    EXPECT_TRUE(touches_.empty());
}

TEST_F(ScriptRunnerTest, TheTokenNeverShows) {
    engine::logging::addSecret("SECRET-TOKEN14");
    auto runner = runnerFor("echo token=SECRET-TOKEN14;\nexpect text:SECRET-TOKEN14\n");
    runToEnd(*runner);
    // The secret is cut out and the text around it stays. Error lines get the same treatment, even
    // where the secret was part of a selector.
    EXPECT_EQ(output_, std::vector<std::string>{"token=;"});
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0], "script:2: error: expected a visible node matching text:");
}

TEST_F(ScriptRunnerTest, ThePointerHoversAndScrollsAndTheCloseButtonEndsTheGame) {
    std::vector<std::string> pointer;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onHover = [&](const engine::Vec2* at, engine::Event*) {
        // The pointer may be null, and only calls with a position are recorded.
        if (at) pointer.push_back("hover " + std::to_string(int(at->x)) + " " + std::to_string(int(at->y)));
        return false;
    };
    listener->onScroll = [&](const engine::Vec2& at, float steps, engine::Event*) {
        pointer.push_back("wheel " + std::to_string(int(at.x)) + " " + std::to_string(int(steps)));
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  target_);
    auto runner = runnerFor("hover 120 210\nwheel 120 210 -3\nclose\necho closed\nwait 1\ntap tag:7\n");
    EXPECT_EQ(runner->runUntilFrame(), ScriptRunner::Status::NeedsFrame);  // the close waits a frame
    EXPECT_EQ(host_.closeRequests, 1);
    // The echo behind close has not run yet: close gives the host a frame to act on the request
    // first.
    EXPECT_TRUE(output_.empty());
    host_.ended = true;  // the window's quit event of that frame
    runner->frameDone(1.0 / 60);
    // The echo still runs and wait 1 asks for no frame, so this one call goes on to the tap.
    EXPECT_EQ(runner->runUntilFrame(), ScriptRunner::Status::Failed);  // no tap once the game is over
    EXPECT_EQ(pointer, (std::vector<std::string>{"hover 120 210", "wheel 120 -3"}));
    EXPECT_EQ(output_, std::vector<std::string>{"closed"});
    EXPECT_EQ(errors_, std::vector<std::string>{"script:6: error: the game has ended"});
    EXPECT_TRUE(touches_.empty());
}
