#pragma once
#include <functional>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

// Happens at once: inside a sequence it runs in the frame it is reached and uses no time.
class ActionInstant : public FiniteTimeAction {
public:
    float step(float dt) override;
    ActionInstant* clone() const override = 0;

protected:
    virtual void execute() = 0;
};

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& callback);
    CallFunc* clone() const override;

protected:
    void execute() override;
    std::function<void()> callback_;
};

// Calls back with the node running the action.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(const std::function<void(Node*)>& callback);
    CallFuncN* clone() const override;

protected:
    void execute() override;
    std::function<void(Node*)> callback_;
};

class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override;

protected:
    void execute() override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override;

protected:
    void execute() override;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    ToggleVisibility* clone() const override;

protected:
    void execute() override;
};

// Removes the node from its parent (with cleanup by default).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override;

protected:
    void execute() override;
    bool cleanup_ = true;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    Place* clone() const override;

protected:
    void execute() override;
    Vec2 position_;
};

// Sprites only: mirrors the image.
class FlipX : public ActionInstant {
public:
    static FlipX* create(bool flipped);
    FlipX* clone() const override;

protected:
    void execute() override;
    bool flipped_ = false;
};

}  // namespace engine
