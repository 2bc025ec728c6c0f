#pragma once
#include <string>
#include <vector>

#include "engine/actions/ActionInterval.h"

namespace engine {

class SpriteFrame;

// A frame animation: sprite frames shown for delayPerUnit seconds each, loops times over.
class Animation : public Ref {
public:
    static Animation* create();
    // nullptr frames are skipped.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit = 0,
                                             unsigned int loops = 1);
    void addSpriteFrame(SpriteFrame* frame);
    // The frame of that file name (the whole image).
    void addSpriteFrameWithFile(const std::string& fileName);
    const std::vector<SpriteFrame*>& getFrames() const { return frames_; }
    void setDelayPerUnit(float delay) { delayPerUnit_ = delay; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    void setLoops(unsigned int loops) { loops_ = loops; }
    unsigned int getLoops() const { return loops_; }
    // Show the frame the sprite had before the animation when it ends.
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    // Frames x delay x loops.
    float getDuration() const;
    ~Animation() override;

private:
    Animation() = default;
    std::vector<SpriteFrame*> frames_;
    float delayPerUnit_ = 0;
    unsigned int loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

// Plays an Animation on a Sprite.
class Animate : public ActionInterval {
public:
    // nullptr when the animation is missing or has no frames.
    static Animate* create(Animation* animation);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Animate* clone() const override;
    Animation* getAnimation() const { return animation_; }
    // Index of the frame shown last; -1 before the first.
    int getCurrentFrameIndex() const { return currentFrame_; }
    ~Animate() override;

protected:
    Animation* animation_ = nullptr;
    SpriteFrame* originalFrame_ = nullptr;
    int currentFrame_ = -1;
};

}  // namespace engine
