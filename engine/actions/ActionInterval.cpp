/*
 * Actions that change a node gradually. step() adds up frame time and turns it into progress from
 * 0 to 1, which update() applies to the target. Each startWithTarget() first runs the base
 * version, then records the node's current values as the starting point, so create() holds only
 * the goal and an action can be started again from wherever the node is then. clone() likewise
 * copies the goal and none of the running state.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/nodes/Node.h"

namespace engine {
namespace {
float lerp(float a, float b, float t) {
    // Also extrapolates for t above 1. At t = 1 rounding may miss b slightly, so callers that need
    // an exact landing use their end value directly.
    return a + (b - a) * t;
}
}  // namespace

void ActionInterval::initWithDuration(float duration) {
    // Negative and NaN durations both fail the comparison and become 0, which step() finishes at
    // once.
    duration_ = duration > 0 ? duration : 0;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
}

float ActionInterval::step(float dt) {
    // A finished action uses no time and leaves its target alone.
    if (done_) return dt;
    elapsed_ += dt;
    // The tolerance lets a sum of frame times that falls just short of the duration count as
    // complete, instead of needing one more frame.
    if (duration_ <= 0 || elapsed_ + kActionTimeTolerance >= duration_) {
        done_ = true;
        update(1.0f);
        // Returns the time beyond the end: with duration 0.5, elapsed 0.4 and dt 0.25, elapsed
        // becomes 0.65 and 0.15 is left. A zero duration hands back all of dt. Finishing within
        // the tolerance can make the difference slightly negative, hence the max with 0.
        double left = duration_ <= 0 ? double(dt) : elapsed_ - duration_;
        return float(std::max(0.0, left));
    }
    update(float(elapsed_ / duration_));
    return 0;
}

DelayTime* DelayTime::create(float duration) {
    // Keeps the base class's empty update(), so only time passes.
    DelayTime* action = new DelayTime();
    action->initWithDuration(duration);
    return autoreleased(action);
}
DelayTime* DelayTime::clone() const {
    return create(duration_);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    MoveTo* action = new MoveTo();
    action->initWithDuration(duration);
    action->end_ = position;
    return autoreleased(action);
}
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
    // Cleared on each start, or a restart would apply the previous run's drift again.
    drift_ = Vec2::ZERO;
}
void MoveTo::update(float t) {
    if (!target_) return;
    // Moves of other actions running at the same time add up with this one.
    drift_ += target_->getPosition() - previous_;
    // The path itself ignores outside moves, and the drift goes on top. From x = 0 to 100, if
    // another action has added 5, t = 0.5 gives 55 and the move ends at 105.
    Vec2 position = t == 1.0f ? end_ : Vec2(lerp(start_.x, end_.x, t), lerp(start_.y, end_.y, t));
    if (drift_ != Vec2::ZERO) position += drift_;
    target_->setPosition(position);
    // Must be the position just set, so that the next update counts only what others changed.
    previous_ = position;
}
MoveTo* MoveTo::clone() const {
    return create(duration_, end_);
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    MoveBy* action = new MoveBy();
    action->initWithDuration(duration);
    action->delta_ = delta;
    return autoreleased(action);
}
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}
void MoveBy::update(float t) {
    if (!target_) return;
    // Outside moves shift the starting point itself. With start 10 and delta 40, t = 0.25 sets 20;
    // if something else then moves the node to 23, start becomes 13 and t = 0.5 sets 33.
    start_ += target_->getPosition() - previous_;
    Vec2 position = start_ + delta_ * t;
    target_->setPosition(position);
    previous_ = position;
}
MoveBy* MoveBy::clone() const {
    return create(duration_, delta_);
}

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}
ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    ScaleTo* action = new ScaleTo();
    action->initWithDuration(duration);
    action->endX_ = scaleX;
    action->endY_ = scaleY;
    return autoreleased(action);
}
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}
void ScaleTo::update(float t) {
    if (!target_) return;
    // X and Y apart: a node's own setScale(float) may mean more than the scale.
    target_->setScaleX(t == 1.0f ? endX_ : lerp(startX_, endX_, t));
    target_->setScaleY(t == 1.0f ? endY_ : lerp(startY_, endY_, t));
}
ScaleTo* ScaleTo::clone() const {
    return create(duration_, endX_, endY_);
}

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}
ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    ScaleBy* action = new ScaleBy();
    action->initWithDuration(duration);
    action->factorX_ = scaleX;
    action->factorY_ = scaleY;
    return autoreleased(action);
}
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // The goal depends on the node's scale at the start: factor 2 on scale 1.5 ends at 3.
    // ScaleTo::update() then does the rest.
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}
ScaleBy* ScaleBy::clone() const {
    // Passes the factors, not endX_ and endY_, which belong to the node this action was started
    // on.
    return create(duration_, factorX_, factorY_);
}

RotateTo* RotateTo::create(float duration, float degrees) {
    RotateTo* action = new RotateTo();
    action->initWithDuration(duration);
    action->end_ = degrees;
    return autoreleased(action);
}
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    // Brings the turn into -180 to 180. From 350 to 10 the difference is -340, which becomes 20,
    // so the node turns on through 360 rather than back. A turn of exactly 180 keeps its sign.
    float diff = std::fmod(end_ - start_, 360.0f);
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
    delta_ = diff;
}
void RotateTo::update(float t) {
    // The last step stores the requested angle itself. In the 350 to 10 case that is 10 rather
    // than 370, which looks the same.
    if (target_) target_->setRotation(t == 1.0f ? end_ : start_ + delta_ * t);
}
RotateTo* RotateTo::clone() const {
    return create(duration_, end_);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    RotateBy* action = new RotateBy();
    action->initWithDuration(duration);
    action->delta_ = degrees;
    return autoreleased(action);
}
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}
void RotateBy::update(float t) {
    // No wrapping here, so a delta of 720 makes two full turns.
    if (target_) target_->setRotation(start_ + delta_ * t);
}
RotateBy* RotateBy::clone() const {
    return create(duration_, delta_);
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    FadeTo* action = new FadeTo();
    action->initWithDuration(duration);
    action->end_ = opacity;
    return autoreleased(action);
}
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}
void FadeTo::update(float t) {
    if (!target_) return;
    // An eased t can exceed 1, and converting a float outside the range of uint8_t is undefined,
    // so the value is clamped first. The conversion drops the fraction: 127.5 becomes 127.
    target_->setOpacity(t == 1.0f ? end_ : uint8_t(std::clamp(lerp(start_, end_, t), 0.0f, 255.0f)));
}
FadeTo* FadeTo::clone() const {
    return create(duration_, end_);
}

FadeIn* FadeIn::create(float duration) {
    FadeIn* action = new FadeIn();
    action->initWithDuration(duration);
    // Only the goal is fixed. The fade starts from the node's current opacity, so a node already
    // at 255 shows no change.
    action->end_ = 255;
    return autoreleased(action);
}
FadeIn* FadeIn::clone() const {
    return create(duration_);
}

FadeOut* FadeOut::create(float duration) {
    FadeOut* action = new FadeOut();
    action->initWithDuration(duration);
    action->end_ = 0;
    return autoreleased(action);
}
FadeOut* FadeOut::clone() const {
    return create(duration_);
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    TintTo* action = new TintTo();
    action->initWithDuration(duration);
    action->end_ = color;
    return autoreleased(action);
}
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}
void TintTo::update(float t) {
    if (!target_) return;
    if (t == 1.0f) {
        target_->setColor(end_);
        return;
    }
    // Clamped for the same reason as in FadeTo, as overshoot can push a channel out of range.
    auto channel = [t](uint8_t from, uint8_t to) {
        return uint8_t(std::clamp(lerp(from, to, t), 0.0f, 255.0f));
    };
    target_->setColor(
        Color3B(channel(start_.r, end_.r), channel(start_.g, end_.g), channel(start_.b, end_.b)));
}
TintTo* TintTo::clone() const {
    return create(duration_, end_);
}

Blink* Blink::create(float duration, int times) {
    Blink* action = new Blink();
    action->initWithDuration(duration);
    // At least one blink, which also keeps update() from dividing by zero.
    action->times_ = std::max(1, times);
    return autoreleased(action);
}
void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}
void Blink::update(float t) {
    if (!target_) return;
    if (t >= 1) {
        target_->setVisible(originalVisible_);
        return;
    }
    float slice = 1.0f / times_;
    float within = std::fmod(t, slice);
    // Each slice is hidden in its first half and shown in its second. With 2 blinks a slice is
    // 0.5: t = 0.1 hides, t = 0.3 shows, t = 0.6 hides again.
    target_->setVisible(within > slice / 2);
}
void Blink::stop() {
    // Stopping during a hidden half would otherwise leave the node invisible.
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}
Blink* Blink::clone() const {
    return create(duration_, times_);
}

}  // namespace engine
