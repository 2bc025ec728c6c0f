/*
 * Plays a list of sprite frames on a Sprite. Animation holds the frames and timing and can be
 * shared; Animate holds the state of one run, turning progress into a frame index and touching the
 * sprite only when that index changes. Both keep references to what they use and release them in
 * their destructors.
 */
#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrame.h"

namespace engine {

Animation* Animation::create() {
    return autoreleased(new Animation());
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned int loops) {
    Animation* animation = create();
    for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
    animation->delayPerUnit_ = delayPerUnit;
    animation->loops_ = loops;
    return animation;
}

Animation::~Animation() {
    for (SpriteFrame* frame : frames_) frame->release();
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    frame->retain();
    frames_.push_back(frame);
}

void Animation::addSpriteFrameWithFile(const std::string& fileName) {
    addSpriteFrame(SpriteFrame::create(fileName));
}

float Animation::getDuration() const {
    // 4 frames at 0.1 seconds with 2 loops last 0.8 seconds. A delay or loop count of 0 gives 0,
    // and the Animate then ends in its first step.
    return float(frames_.size()) * delayPerUnit_ * float(loops_);
}

Animate* Animate::create(Animation* animation) {
    // update() takes the index modulo the frame count and calls frames.back(), so at least one
    // frame is required.
    if (!animation || animation->getFrames().empty()) return nullptr;
    Animate* animate = new Animate();
    animation->retain();
    animate->animation_ = animation;
    // The length is read once; later changes to the animation's delay do not reach this action.
    animate->initWithDuration(animation->getDuration());
    animate->autorelease();
    return animate;
}

Animate::~Animate() {
    if (animation_) animation_->release();
    if (originalFrame_) originalFrame_->release();
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Matches no index, so the first update sets a frame even when that is frame 0.
    currentFrame_ = -1;
    SpriteFrame* original = nullptr;
    if (auto* sprite = dynamic_cast<Sprite*>(target)) original = sprite->getSpriteFrame();
    assignRetained(originalFrame_, original);
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite) return;
    const auto& frames = animation_->getFrames();
    size_t count = frames.size();
    // A loop count of 0 is treated as 1, which keeps count * loops - 1 below from wrapping around.
    unsigned int loops = std::max(1u, animation_->getLoops());
    if (t >= 1) {
        if (animation_->getRestoreOriginalFrame() && originalFrame_) {
            sprite->setSpriteFrame(originalFrame_);
        } else if (currentFrame_ != int(count) - 1) {
            sprite->setSpriteFrame(frames.back());
        }
        currentFrame_ = int(count) - 1;
        return;
    }
    double position = double(t) * double(count) * double(loops);
    // With 4 frames and 2 loops, t = 0.6 gives position 4.8, step 4 and so frame 0 of the second
    // loop. The min keeps a position rounded up to 8 on the last step instead of wrapping to frame
    // 0.
    int index = int(std::min<double>(std::floor(position), double(count * loops - 1))) % int(count);
    if (index != currentFrame_) {
        sprite->setSpriteFrame(frames[size_t(index)]);
        currentFrame_ = index;
    }
}

void Animate::stop() {
    // Covers a stop before the end, when update() has not yet put the original frame back.
    if (animation_->getRestoreOriginalFrame() && originalFrame_)
        if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setSpriteFrame(originalFrame_);
    ActionInterval::stop();
}

Animate* Animate::clone() const {
    // The clone shares the Animation but has its own reference and playback state.
    return create(animation_);
}

}  // namespace engine
