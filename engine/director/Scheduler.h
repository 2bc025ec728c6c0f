#pragma once
#include <cstdint>
#include <functional>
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

    // Timers of a target that is not a node (identified by its address).
    void schedule(const std::function<void(float)>& callback, void* target, float interval,
                  unsigned int repeat, float delay, bool paused, const std::string& key);
    void schedule(const std::function<void(float)>& callback, void* target, float interval, bool paused,
                  const std::string& key);
    void unschedule(const std::string& key, void* target);
    void unscheduleAllForTarget(void* target);
    bool isScheduled(const std::string& key, void* target) const;
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Engine internal: running nodes with actions or timers.
    void addNode(Node* node);
    void removeNode(Node* node);
    size_t getActiveNodeCount() const { return nodes_.size(); }

private:
    struct Target;
    Target* findTarget(void* target) const;
    std::vector<Node*> nodes_;
    std::vector<std::unique_ptr<Target>> targets_;
    uint64_t frameTick_ = 0;
    float timeScale_ = 1.0f;
    bool updating_ = false;
};

}  // namespace engine
