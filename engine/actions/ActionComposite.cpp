/*
 * Combines actions into larger ones that run in order, side by side or repeatedly. Each composite
 * retains its inner actions, starts them through Action::start and forwards step to them, passing
 * back the time they leave unused. A cleared target_ means the composite was stopped, so the step
 * loops check it after every inner step, before going on. Starting a composite again resets its
 * progress, which lets composites be nested inside a repeat.
 */
#include "engine/actions/ActionComposite.h"

#include <algorithm>

#include "engine/nodes/Node.h"

namespace engine {
namespace {
// An action that keeps finishing without using time must not spin forever in one frame.
constexpr int kMaxRestartsPerFrame = 100000;

// Entries after the first null are dropped, so they are neither retained nor counted in the
// duration.
std::vector<FiniteTimeAction*> upToFirstNull(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> result;
    for (FiniteTimeAction* action : actions) {
        if (!action) break;
        result.push_back(action);
    }
    return result;
}
}  // namespace

// --- Sequence ---

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> list = upToFirstNull(actions);
    if (list.empty()) return nullptr;
    Sequence* sequence = new Sequence();
    float duration = 0;
    for (FiniteTimeAction* action : list) {
        // This reference is paired with the release in the destructor.
        action->retain();
        duration += action->getDuration();
    }
    sequence->actions_ = std::move(list);
    sequence->initWithDuration(duration);
    sequence->autorelease();
    return sequence;
}

Sequence::~Sequence() {
    for (FiniteTimeAction* action : actions_) action->release();
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

// With inner lengths of 0.3 and 0.5 seconds, step(0.4) finishes the first, which returns 0.1, and
// the second starts in the same call with that 0.1.
float Sequence::step(float dt) {
    if (done_) return dt;
    float remaining = dt;
    while (current_ < actions_.size()) {
        FiniteTimeAction* action = actions_[current_];
        if (!currentStarted_) {
            // A skipped action uses no time, although its length is still part of the duration
            // summed in create.
            if (!action->start(target_)) {  // busy on another node: skipped
                ++current_;
                continue;
            }
            currentStarted_ = true;
        }
        float left = action->step(remaining);
        if (!target_) return 0;  // stopped from inside (a callback removed the node, say)
        if (!action->isDone()) return 0;
        remaining = left;
        ++current_;
        currentStarted_ = false;
    }
    done_ = true;
    return remaining;
}

void Sequence::stop() {
    // Only the current action can need stopping: earlier ones have finished and later ones have
    // not started. After the last one, current_ equals the list size, hence the bounds check.
    if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
    ActionInterval::stop();
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    // Inner actions are cloned too, because a shared one could not run for both sequences at once.
    for (FiniteTimeAction* action : actions_) copies.push_back(action->clone());
    return create(copies);
}

// --- Spawn ---

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> list = upToFirstNull(actions);
    if (list.empty()) return nullptr;
    Spawn* spawn = new Spawn();
    float duration = 0;
    for (FiniteTimeAction* action : list) {
        action->retain();
        duration = std::max(duration, action->getDuration());
    }
    spawn->actions_ = std::move(list);
    spawn->initWithDuration(duration);
    spawn->autorelease();
    return spawn;
}

Spawn::~Spawn() {
    for (FiniteTimeAction* action : actions_) action->release();
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Clears the flags of an earlier run, since a spawn may be restarted.
    started_.assign(actions_.size(), false);
    for (size_t i = 0; i < actions_.size(); ++i) started_[i] = actions_[i]->start(target);
}

// Every inner action gets the whole dt, and the smallest leftover is returned. Lengths of 0.2 and
// 0.5 stepped by 0.6 leave 0.4 and 0.1, so the result is 0.1. If no action could be started, the
// spawn ends at once and returns all of dt.
float Spawn::step(float dt) {
    if (done_) return dt;
    float left = dt;
    bool allDone = true;
    for (size_t i = 0; i < actions_.size(); ++i) {
        FiniteTimeAction* action = actions_[i];
        if (!started_[i] || action->isDone()) continue;
        float actionLeft = action->step(dt);
        if (!target_) return 0;
        if (action->isDone())
            left = std::min(left, actionLeft);
        else
            allDone = false;
    }
    if (!allDone) return 0;
    done_ = true;
    return left;
}

void Spawn::stop() {
    // An action refused at the start may be running on another node, so started_ keeps it from
    // being stopped here.
    for (size_t i = 0; i < actions_.size(); ++i)
        if (i < started_.size() && started_[i] && !actions_[i]->isDone()) actions_[i]->stop();
    ActionInterval::stop();
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* action : actions_) copies.push_back(action->clone());
    return create(copies);
}

// --- Repeat ---

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    if (!action) return nullptr;
    Repeat* repeat = new Repeat();
    action->retain();
    repeat->inner_ = action;
    repeat->times_ = times;
    repeat->initWithDuration(action->getDuration() * times);
    repeat->autorelease();
    return repeat;
}

Repeat::~Repeat() {
    if (inner_) inner_->release();
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    count_ = 0;
    if (times_ > 0 && !inner_->start(target)) done_ = true;
}

float Repeat::step(float dt) {
    if (done_) return dt;
    // With zero repeats the inner action was never started, so it must not be stepped.
    if (times_ == 0) {
        done_ = true;
        return dt;
    }
    float remaining = dt;
    for (int guard = 0; guard < kMaxRestartsPerFrame; ++guard) {
        float left = inner_->step(remaining);
        if (!target_) return 0;
        if (!inner_->isDone()) return 0;
        // For times_ of 3, the first two endings restart the inner action and the third returns
        // its leftover.
        if (++count_ >= times_) {
            done_ = true;
            return left;
        }
        if (!inner_->start(target_)) {
            done_ = true;
            return left;
        }
        remaining = left;
    }
    // The guard ran out: the rest of this frame is dropped, but count_ is kept. 250000 repeats of
    // an action that takes no time therefore end in the third step.
    return 0;
}

void Repeat::stop() {
    // Only an inner action running here (one busy on another node is left alone).
    if (inner_ && !inner_->isDone() && inner_->getTarget() == target_) inner_->stop();
    ActionInterval::stop();
}

Repeat* Repeat::clone() const {
    return create(inner_->clone(), times_);
}

// --- RepeatForever ---

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    if (!action) return nullptr;
    RepeatForever* repeat = new RepeatForever();
    action->retain();
    repeat->inner_ = action;
    repeat->autorelease();
    return repeat;
}

RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // This follows the base call because that call resets done_, which would erase the refusal.
    if (!inner_->start(target)) done_ = true;
}

float RepeatForever::step(float dt) {
    if (done_) return dt;  // its inner action was busy elsewhere
    float remaining = dt;
    for (int guard = 0; guard < kMaxRestartsPerFrame; ++guard) {
        float left = inner_->step(remaining);
        if (!target_) return 0;
        if (!inner_->isDone()) return 0;
        if (!inner_->start(target_)) {
            done_ = true;
            return left;
        }
        // The restart above comes first, so the next frame finds the inner action ready to step.
        if (inner_->getDuration() <= 0) return 0;  // takes no time: once a frame
        remaining = left;
    }
    return 0;
}

void RepeatForever::stop() {
    // The targets are compared before Action::stop clears target_; an inner action busy on another
    // node does not match and keeps running.
    if (inner_ && inner_->getTarget() == target_) inner_->stop();
    Action::stop();
}

RepeatForever* RepeatForever::clone() const {
    return create(inner_->clone());
}

}  // namespace engine
