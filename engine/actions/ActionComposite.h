#pragma once
#include <vector>

#include "engine/actions/ActionInterval.h"

namespace engine {

// Runs its actions one after the other; what a finished action leaves of a frame goes to the next.
class Sequence : public ActionInterval {
public:
    // Sequence::create(a, b, c, nullptr): the list ends at the first nullptr. nullptr when empty.
    template <typename... Actions>
    static Sequence* create(Actions... actions) {
        return create(std::vector<FiniteTimeAction*>{static_cast<FiniteTimeAction*>(actions)...});
    }
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    void stop() override;
    Sequence* clone() const override;
    ~Sequence() override;

protected:
    std::vector<FiniteTimeAction*> actions_;
    size_t current_ = 0;
    bool currentStarted_ = false;
};

// Runs its actions together; done when the longest is.
class Spawn : public ActionInterval {
public:
    template <typename... Actions>
    static Spawn* create(Actions... actions) {
        return create(std::vector<FiniteTimeAction*>{static_cast<FiniteTimeAction*>(actions)...});
    }
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    void stop() override;
    Spawn* clone() const override;
    ~Spawn() override;

protected:
    std::vector<FiniteTimeAction*> actions_;
    std::vector<bool> started_;  // which inner actions this spawn started (a busy one is skipped)
};

// Runs the action times times, restarting it each time.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    void stop() override;
    Repeat* clone() const override;
    FiniteTimeAction* getInnerAction() const { return inner_; }
    ~Repeat() override;

protected:
    FiniteTimeAction* inner_ = nullptr;
    unsigned int times_ = 0, count_ = 0;
};

// Restarts the action whenever it ends; never done. An action that takes no time runs once a frame.
class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    void stop() override;
    RepeatForever* clone() const override;
    FiniteTimeAction* getInnerAction() const { return inner_; }
    ~RepeatForever() override;

protected:
    FiniteTimeAction* inner_ = nullptr;
};

}  // namespace engine
