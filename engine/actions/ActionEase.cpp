/*
 * Wraps an interval action and feeds it bent progress. The ease takes over the inner action's
 * duration, so the usual stepping calls update() with linear t; update() passes t through the
 * subclass's ease() curve and hands the result to the inner action, which changes the node. Start
 * and stop are passed on as well, and each ease owns a reference to its inner action.
 */
#include "engine/actions/ActionEase.h"

#include <cmath>

#include "engine/base/Create.h"

namespace engine {
namespace {
template <typename T>
T* makeEase(ActionInterval* inner) {
    // A null inner action gives a null ease, which is why the create() methods with a rate test
    // the result before setting it.
    if (!inner) return nullptr;
    return finishCreateWith(new T(), [inner](T* ease) { return ease->initWithAction(inner); });
}
}  // namespace

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) return false;
    // Held until the destructor releases it.
    action->retain();
    inner_ = action;
    initWithDuration(action->getDuration());
    return true;
}

ActionEase::~ActionEase() {
    if (inner_) inner_->release();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!inner_->start(target)) done_ = true;  // busy on another node: this ease does nothing
}

void ActionEase::update(float t) {
    // The last call passes exactly 1 instead of the curve's rounded value, because actions such as
    // MoveTo test t == 1.0f to land on their end values.
    inner_->update(t >= 1 ? 1.0f : ease(t));
}

void ActionEase::stop() {
    // An inner action that was busy on another node at the start belongs to that node and must
    // keep running there.
    if (inner_->getTarget() == target_) inner_->stop();
    ActionInterval::stop();
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    EaseIn* ease = makeEase<EaseIn>(action);
    if (ease) ease->rate_ = rate;
    return ease;
}
EaseIn* EaseIn::clone() const {
    // The inner action is cloned too, since one inner action cannot run for two eases on different
    // nodes.
    return create(inner_->clone(), rate_);
}
float EaseIn::ease(float t) const {
    return std::pow(t, rate_);
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    EaseOut* ease = makeEase<EaseOut>(action);
    if (ease) ease->rate_ = rate;
    return ease;
}
EaseOut* EaseOut::clone() const {
    return create(inner_->clone(), rate_);
}
float EaseOut::ease(float t) const {
    return 1.0f - std::pow(1.0f - t, rate_);
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    EaseInOut* ease = makeEase<EaseInOut>(action);
    if (ease) ease->rate_ = rate;
    return ease;
}
EaseInOut* EaseInOut::clone() const {
    return create(inner_->clone(), rate_);
}
float EaseInOut::ease(float t) const {
    float doubled = t * 2;
    // Each half is a scaled curve, and they meet at 0.5. With rate 2, t = 0.25 gives 0.5 * 0.5^2 =
    // 0.125 and t = 0.75 gives 0.875.
    if (doubled < 1) return 0.5f * std::pow(doubled, rate_);
    return 1.0f - 0.5f * std::pow(2 - doubled, rate_);
}

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    return makeEase<EaseBackOut>(action);
}
EaseBackOut* EaseBackOut::clone() const {
    return create(inner_->clone());
}
float EaseBackOut::ease(float t) const {
    const float overshoot = 1.70158f;
    float u = t - 1;
    // Gives 0 at t = 0 and 1 at t = 1, but passes 1 in between: t = 0.5 gives about 1.088. Inner
    // actions must therefore cope with progress above 1.
    return u * u * ((overshoot + 1) * u + overshoot) + 1;
}

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    return makeEase<EaseSineOut>(action);
}
EaseSineOut* EaseSineOut::clone() const {
    return create(inner_->clone());
}
float EaseSineOut::ease(float t) const {
    return std::sin(t * float(M_PI) / 2);
}

}  // namespace engine
