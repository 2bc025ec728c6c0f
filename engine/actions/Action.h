#pragma once
#include <cstdint>

#include "engine/base/Ref.h"

namespace engine {

class Node;

// Something a node does over time. The node that runs an action retains it until it is done or
// stopped. An action is driven by step(dt), which reports the time it did not use once it is
// done, so a sequence hands the rest of a frame to its next action and every end is exact.
//
// An action runs on one node at a time. To do the same on another node, or in a second sequence
// that may run meanwhile, clone() it: an action still running on one node refuses to start on
// another (with a log line) and keeps running where it is; the sequence that tried skips it.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // Binds the action to the node and starts it from the beginning (also used to restart it).
    virtual void startWithTarget(Node* target);
    // startWithTarget, unless the action is running on another node right now: then it logs a line,
    // changes nothing and returns false. Composite actions start their inner actions through it.
    bool start(Node* target);
    // Started on a node and neither done nor stopped.
    bool isRunning() const { return target_ != nullptr && !isDone(); }
    // Advances by dt seconds. Returns the part of dt left over after the action finished
    // (0 while it still runs).
    virtual float step(float dt) = 0;
    virtual bool isDone() const { return done_; }
    // Ends the action where it is; it no longer touches its target.
    virtual void stop();
    // A fresh, unstarted copy (autoreleased).
    virtual Action* clone() const = 0;

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // Engine internal: the frame in which the action was handed to its node.
    uint64_t getStartTick() const { return startTick_; }
    void setStartTick(uint64_t tick) { startTick_ = tick; }

protected:
    Action() = default;
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    bool done_ = false;
    int tag_ = INVALID_TAG;
    uint64_t startTick_ = 0;
};

// An action with a known length.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }
    FiniteTimeAction* clone() const override = 0;

protected:
    float duration_ = 0;
};

// Times are compared with this tolerance, so frame times that add up to a duration end it in that frame.
constexpr double kActionTimeTolerance = 1e-5;

}  // namespace engine
