/*
 * Checks when timers fire, by frame number and not by clock time. Tests step the director through
 * run, and recorder notes the current frame at each firing, so a delay becomes a frame count that
 * can be compared exactly. The first tests use timers bound to nodes, which follow the node's
 * running and paused state; the later ones use handles, which own their timer and end it when they
 * are cancelled, reassigned or destroyed.
 */
#include "engine/director/Scheduler.h"

#include <gtest/gtest.h>

#include "../base/EngineTestSupport.h"

using namespace engine;
using enginetest::EngineTest;
using enginetest::kFrame;
using enginetest::ProbeNode;

class SchedulerTest : public EngineTest {
protected:
    // Frame numbers (from 1) at which the callback fired.
    std::vector<int> fireFrames;
    int frameNumber = 0;
    void run(int count) {
        for (int i = 0; i < count; ++i) {
            // Raised before the frame runs, so a callback in the very first frame records 1.
            ++frameNumber;
            director->mainLoop(kFrame);
        }
    }
    std::function<void(float)> recorder() {
        return [this](float) { fireFrames.push_back(frameNumber); };
    }
};

TEST_F(SchedulerTest, ScheduleOnceFiresOnceInTheFrameThatReachesItsDelay) {
    scene->scheduleOnce(recorder(), 0.5f, "once");
    EXPECT_TRUE(scene->isScheduled("once"));
    // One frame short of the delay: 29 / 60 s is about 0.483 s, and frame 30 reaches 0.5 s.
    run(29);
    EXPECT_TRUE(fireFrames.empty());
    run(40);
    EXPECT_EQ(fireFrames, std::vector<int>{30});
    EXPECT_FALSE(scene->isScheduled("once"));
}

TEST_F(SchedulerTest, IntervalTimerKeepsItsRemainderAndDoesNotDrift) {
    // The interval is 4.8 frames, so the timer is due at 4.8, 9.6 and so on, and fires in frames 5
    // and 10. The twelfth is due at 57.6 and fires in 58; a timer that started from zero at each
    // firing would need 60.
    scene->schedule(recorder(), 0.08f, "countUp");
    run(60);
    ASSERT_EQ(fireFrames.size(), 12u);  // 1 s / 0.08 s
    EXPECT_EQ(fireFrames.front(), 5);
    EXPECT_EQ(fireFrames[1], 10);
    EXPECT_EQ(fireFrames.back(), 58);  // 0.96 s
}

TEST_F(SchedulerTest, RepeatCountAndDelay) {
    // The 2 counts the repeats after the first firing, which makes three calls. The delay stands
    // in for the interval before the first one.
    scene->schedule(recorder(), 0.1f, 2, 0.5f, "three");  // at 0.5, 0.6, 0.7 s
    run(60);
    EXPECT_EQ(fireFrames, (std::vector<int>{30, 36, 42}));
}

TEST_F(SchedulerTest, EveryFrameScheduleAndUpdate) {
    ProbeNode* node = ProbeNode::create();
    scene->addChild(node);
    node->schedule(recorder(), "tick");
    node->scheduleUpdate();
    run(3);
    EXPECT_EQ(fireFrames, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(node->updates, 3);
    EXPECT_FLOAT_EQ(node->updateTime, 3 * kFrame);
    node->unscheduleUpdate();
    node->unschedule("tick");
    run(3);
    EXPECT_EQ(node->updates, 3);
    EXPECT_EQ(fireFrames.size(), 3u);
}

TEST_F(SchedulerTest, ScheduleOfANodeThatIsNotRunningOrIsPausedDoesNotFire) {
    Node* node = Node::create();
    // With no parent, the node needs this reference to live through the five frames; it is given
    // back once the scene holds the node.
    node->retain();
    node->schedule(recorder(), "tick");
    run(5);
    EXPECT_TRUE(fireFrames.empty());
    scene->addChild(node);
    node->release();
    run(1);
    EXPECT_EQ(fireFrames, std::vector<int>{6});
    node->pause();
    run(3);
    EXPECT_EQ(fireFrames.size(), 1u);
    // Resumed first, so that the silence afterwards comes from leaving the scene and not from the
    // pause.
    node->resume();
    // Without cleanup the node keeps its schedule, which stays silent as long as the node is not
    // running.
    node->removeFromParentAndCleanup(false);
    run(3);
    EXPECT_EQ(fireFrames.size(), 1u);
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleAndRemoveTheirOwnNodeOrItsParent) {
    bool childGone = false;
    Node* parent = Node::create();
    scene->addChild(parent);
    ProbeNode* child = ProbeNode::create();
    child->destroyed = &childGone;
    parent->addChild(child);
    int sibling = 0;
    child->schedule(
        [child, parent](float) {
            // The callback goes on to read its captured parent after ending its own timer, so the
            // function has to stay alive until the call returns.
            child->unschedule("remove");
            parent->removeFromParent();
        },
        "remove");
    child->schedule([&](float) { ++sibling; }, "afterwards");
    run(3);
    EXPECT_TRUE(childGone);
    EXPECT_EQ(sibling, 0);  // its node was gone before its turn
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(SchedulerTest, TimerAddedDuringAFrameStartsCountingInTheNext) {
    scene->scheduleOnce(
        [this](float) {
            fireFrames.push_back(frameNumber);
            // If the new timer counted in the frame that adds it, frame 1 would be recorded twice.
            scene->schedule(recorder(), "later");
        },
        0.0f, "first");
    run(3);
    EXPECT_EQ(fireFrames, (std::vector<int>{1, 2, 3}));
}

TEST_F(SchedulerTest, SameKeyReplacesTheTimer) {
    scene->schedule([](float) { FAIL() << "replaced timer fired"; }, 0.1f, "key");
    // Replaces the first timer before any frame runs. That one would have been due in frame 6,
    // this one in frame 12, the last that is run.
    scene->schedule(recorder(), 0.2f, "key");
    run(12);
    EXPECT_EQ(fireFrames, std::vector<int>{12});
}

TEST_F(SchedulerTest, HandleTimersTickPauseAndMayCancelThemselves) {
    Scheduler* scheduler = director->getScheduler();
    int fired = 0;
    // An interval of 0 fires in every frame. No node is involved: the timer lives as long as its
    // handle.
    TimerHandle service = scheduler->scheduleTimer([&](float) { ++fired; }, 0);
    run(2);
    service.pause();
    run(2);
    EXPECT_EQ(fired, 2);
    service.resume();
    // Added after the service timer, which therefore still gets its turn in the next frame before
    // it is cancelled: 3 calls, not 2.
    TimerHandle stopper = scheduler->scheduleTimer([&](float) { service.cancel(); }, 0);
    run(3);
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(service.isScheduled());
    EXPECT_TRUE(stopper.isScheduled());
}

// A service scheduling on itself and freed without unscheduling: its handle member takes the timer
// along, so no callback reaches the freed object.
TEST_F(SchedulerTest, TimerOfAFreedOwnerNeverFires) {
    struct Service {
        explicit Service(Scheduler* scheduler, int* calls) : calls(calls) {
            retry = scheduler->scheduleTimer([this](float) { ++*this->calls; }, 0.1f);
        }
        int* calls;
        TimerHandle retry;
    };
    int calls = 0;
    auto service = std::make_unique<Service>(director->getScheduler(), &calls);
    // Seven frames are about 0.117 s, enough for one firing at 0.1 s. The 20 frames after the
    // reset would bring three more if the timer were still there.
    run(7);
    EXPECT_EQ(calls, 1);
    service.reset();
    run(20);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(director->getScheduler()->getTimerCount(), 0u);
}

TEST_F(SchedulerTest, HandleTimerCanDestroyItsOwnerFromItsCallback) {
    int calls = 0;
    auto handle = std::make_unique<TimerHandle>();
    *handle = director->getScheduler()->scheduleTimer(
        [&](float) {
            ++calls;
            // Frees the handle, and with it the timer, while its function is still running; the
            // scheduler must finish the call and then fire no more.
            handle.reset();
        },
        0);
    run(3);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(handle);
}

TEST_F(SchedulerTest, HandleMovesReassignsAndEndsWithItsTimer) {
    Scheduler* scheduler = director->getScheduler();
    int first = 0, second = 0, once = 0;
    TimerHandle a = scheduler->scheduleTimer([&](float) { ++first; }, 0);
    TimerHandle b = std::move(a);
    EXPECT_FALSE(a.isScheduled());
    EXPECT_TRUE(b.isScheduled());
    run(1);
    b = scheduler->scheduleTimer([&](float) { ++second; }, 0);  // the first timer goes
    run(2);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);

    // No repeats and a delay of 0.05 s: a single call, well within the five frames. The timer then
    // leaves the scheduler, and its handle reports that by itself.
    TimerHandle single = scheduler->scheduleTimer([&](float) { ++once; }, 0, 0, 0.05f);
    run(5);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(single.isScheduled());
    single.cancel();  // nothing left to cancel
    // The one left is the timer held by b.
    EXPECT_EQ(scheduler->getTimerCount(), 1u);
}

TEST_F(SchedulerTest, HandleOutlivingTheSchedulerIsHarmless) {
    TimerHandle handle = director->getScheduler()->scheduleTimer([](float) {}, 0);
    // Takes the scheduler away while the handle still exists; the handle has to notice this and
    // not reach into freed memory.
    engine::Director::destroyInstance();
    EXPECT_FALSE(handle.isScheduled());
    handle.cancel();
    // The fixture's pointer still names the destroyed director, so it gets the new one.
    director = engine::Director::getInstance();
}
