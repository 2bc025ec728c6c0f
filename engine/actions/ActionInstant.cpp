/*
 * Actions that take effect in a single step. The shared step() marks the action done, calls the
 * subclass's execute() once if there is a target, and hands the frame time back unused. Subclasses
 * only supply execute() and a clone() that passes their settings to create() again, so a clone
 * starts out not yet done.
 */
#include "engine/actions/ActionInstant.h"

#include "engine/base/Create.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"

namespace engine {

float ActionInstant::step(float dt) {
    if (!done_) {
        // Done first: what execute() does may stop or restart this action.
        done_ = true;
        // Without a target the effect is skipped, yet the action still counts as done. The
        // execute() methods rely on this test and use target_ unchecked.
        if (target_) execute();
    }
    // The whole dt goes back to the caller, so that time remains for whatever runs next.
    return dt;
}

CallFunc* CallFunc::create(const std::function<void()>& callback) {
    CallFunc* action = new CallFunc();
    action->callback_ = callback;
    return autoreleased(action);
}

CallFunc* CallFunc::clone() const {
    // Copies the callable with its captures; captured pointers still lead to the same objects.
    return create(callback_);
}

void CallFunc::execute() {
    // A copy: the callback may destroy this action (and the callable with it).
    auto callback = callback_;
    // Calling an empty std::function would throw, so an action without a callback does nothing.
    if (callback) callback();
}

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& callback) {
    CallFuncN* action = new CallFuncN();
    action->callback_ = callback;
    return autoreleased(action);
}

CallFuncN* CallFuncN::clone() const {
    return create(callback_);
}

void CallFuncN::execute() {
    auto callback = callback_;
    if (callback) callback(target_);
}

Show* Show::create() {
    return autoreleased(new Show());
}
Show* Show::clone() const {
    return create();
}
void Show::execute() {
    target_->setVisible(true);
}

Hide* Hide::create() {
    return autoreleased(new Hide());
}
Hide* Hide::clone() const {
    return create();
}
void Hide::execute() {
    target_->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() {
    return autoreleased(new ToggleVisibility());
}
ToggleVisibility* ToggleVisibility::clone() const {
    return create();
}
void ToggleVisibility::execute() {
    // Reads the visibility when it runs, not when the action is created.
    target_->setVisible(!target_->isVisible());
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    RemoveSelf* action = new RemoveSelf();
    action->cleanup_ = cleanup;
    return autoreleased(action);
}
RemoveSelf* RemoveSelf::clone() const {
    return create(cleanup_);
}
void RemoveSelf::execute() {
    Node* target = target_;
    target->removeFromParentAndCleanup(cleanup_);
}

Place* Place::create(const Vec2& position) {
    Place* action = new Place();
    action->position_ = position;
    return autoreleased(action);
}
Place* Place::clone() const {
    return create(position_);
}
void Place::execute() {
    target_->setPosition(position_);
}

FlipX* FlipX::create(bool flipped) {
    FlipX* action = new FlipX();
    action->flipped_ = flipped;
    return autoreleased(action);
}
FlipX* FlipX::clone() const {
    return create(flipped_);
}
void FlipX::execute() {
    // The cast gives null for a node that is not a Sprite, and the action then finishes without
    // effect.
    if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setFlippedX(flipped_);
}

}  // namespace engine
