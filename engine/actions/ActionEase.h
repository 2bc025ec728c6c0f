#pragma once
#include "engine/actions/ActionInterval.h"

namespace engine {

// Reshapes the progress of a tweening action (move, scale, rotate, fade, tint) without changing its
// duration or end values.
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    ActionInterval* getInnerAction() const { return inner_; }
    ~ActionEase() override;
    bool initWithAction(ActionInterval* action);

protected:
    virtual float ease(float t) const = 0;
    ActionInterval* inner_ = nullptr;
};

// t^rate: starts slow.
class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    EaseIn* clone() const override;

protected:
    float ease(float t) const override;
    float rate_ = 2;
};

// 1 - (1 - t)^rate: ends slow.
class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    EaseOut* clone() const override;

protected:
    float ease(float t) const override;
    float rate_ = 2;
};

class EaseInOut : public ActionEase {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    EaseInOut* clone() const override;

protected:
    float ease(float t) const override;
    float rate_ = 2;
};

// Overshoots the end a little, then settles on it.
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    EaseBackOut* clone() const override;

protected:
    float ease(float t) const override;
};

class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);
    EaseSineOut* clone() const override;

protected:
    float ease(float t) const override;
};

}  // namespace engine
