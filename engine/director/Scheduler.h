#pragma once
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

// Timers fire this many times plus one; REPEAT_FOREVER never ends.
constexpr unsigned int REPEAT_FOREVER = 0xfffffffeu;

// The keyed timers of one owner (a node or a scheduler target). A timer fires when its accumulated
// time reaches its interval (or its delay, first); the remainder is kept, so timers do not drift.
// A timer added during a frame's pass first counts time in the next frame.
class TimerList {
public:
    TimerList();
    ~TimerList();
    // Replaces any timer of the same key.
    void add(const std::string& key, std::function<void(float)> callback, float interval, unsigned int repeat,
             float delay, uint64_t frameTick);
    bool remove(const std::string& key);
    void clear();
    bool contains(const std::string& key) const;
    bool empty() const;
    // Advances every timer by dt; stops early as soon as keepGoing() returns false (owner removed,
    // paused or stopped from inside a callback).
    void tick(float dt, uint64_t frameTick, const std::function<bool()>& keepGoing);

private:
    struct Timer;
    std::vector<std::shared_ptr<Timer>> timers_;
};

class Scheduler;

// One timer of something that is not a node (a game service), scheduled through
// Scheduler::scheduleTimer. Destroying or reassigning the handle unschedules the timer, so a member
// handle stops its callback when its owner dies:
//
//     engine::TimerHandle retry_;   // member of the service
//     retry_ = scheduler->scheduleTimer([this](float) { fetch(); }, 0, 0, 30.0f);   // once, in 30 s
//
// Movable, not copyable. Outliving the scheduler is harmless (the handle just goes empty).
class TimerHandle {
public:
    TimerHandle() = default;
    TimerHandle(TimerHandle&& other) noexcept;
    TimerHandle& operator=(TimerHandle&& other) noexcept;
    TimerHandle(const TimerHandle&) = delete;
    TimerHandle& operator=(const TimerHandle&) = delete;
    ~TimerHandle();

    // Stops the timer now (a no-op when it has finished or was never scheduled).
    void cancel();
    // True until the timer fired its last time or was cancelled.
    bool isScheduled() const;
    void pause();
    void resume();

private:
    friend class Scheduler;
    struct Slot;
    explicit TimerHandle(std::weak_ptr<Slot> slot) : slot_(std::move(slot)) {}
    std::weak_ptr<Slot> slot_;
};

// Drives everything that happens over time: once per frame it steps the actions and timers of
// every running node (actions first, then update(), then timers), and the timers of plain targets
// (game services that are not nodes).
class Scheduler {
public:
    Scheduler();
    ~Scheduler();

    // One frame of dt seconds (scaled by the time scale).
    void update(float dt);
    // Counts frames; stamps what was added during a frame so it starts in the next one.
    uint64_t getFrameTick() const { return frameTick_; }
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    // A timer of something that is not a node, owned by the returned handle: fires repeat + 1 times
    // (REPEAT_FOREVER: until cancelled), the first after delay seconds, then every interval seconds
    // (0: every frame). Nodes schedule on themselves (Node::schedule).
    [[nodiscard]] TimerHandle scheduleTimer(const std::function<void(float)>& callback, float interval,
                                            unsigned int repeat = REPEAT_FOREVER, float delay = 0);
    // Handle timers still scheduled.
    size_t getTimerCount() const { return targets_.size(); }

    // Engine internal: running nodes with actions or timers, stepped in the order they joined.
    // Both take constant time (the node keeps its place in the list), so a scene of many busy
    // nodes enters and leaves in time linear in its nodes.
    void addNode(Node* node);
    void removeNode(Node* node);
    size_t getActiveNodeCount() const { return nodes_.size(); }

private:
    friend class TimerHandle;
    struct Target;
    Target* findTarget(const void* target) const;
    void removeTarget(const void* target);
    void setTargetPaused(const void* target, bool paused);
    std::list<Node*> nodes_;
    std::vector<std::unique_ptr<Target>> targets_;
    uint64_t frameTick_ = 0;
    float timeScale_ = 1.0f;
    bool updating_ = false;
};

}  // namespace engine
