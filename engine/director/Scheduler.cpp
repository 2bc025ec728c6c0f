/*
 * Steps node actions, node timers and handle timers once per frame. Each pass walks a snapshot, so
 * callbacks may add or remove nodes and timers while it runs, and liveness is checked again before
 * each step. A handle timer lives in a Target entry that owns its slot; the TimerHandle holds a
 * weak pointer to that slot, so dropping the entry is what empties the handle. The frame tick
 * stamps new timers so that they start counting in the following update.
 */
#include "engine/director/Scheduler.h"

#include <algorithm>

#include "engine/base/RetainedList.h"
#include "engine/nodes/Node.h"

namespace engine {
namespace {
// Frame times are floats: 30 frames of 1/60 s must reach a 0.5 s timer in the 30th frame.
constexpr double kTimeTolerance = 1e-5;
}  // namespace

struct TimerList::Timer {
    std::string key;
    std::function<void(float)> callback;
    double interval = 0;
    double delay = 0;
    double elapsed = 0;
    unsigned int repeat = REPEAT_FOREVER;
    // Calls made so far. The call that finds this equal to repeat is the last, so repeat 2 gives
    // three calls and repeat 0 gives one.
    unsigned int fired = 0;
    bool inDelay = false;
    // Set on removal, because a running tick may still hold the timer in its snapshot and must
    // skip it.
    bool cancelled = false;
    uint64_t createdTick = 0;
};

TimerList::TimerList() = default;
TimerList::~TimerList() = default;

void TimerList::add(const std::string& key, std::function<void(float)> callback, float interval,
                    unsigned int repeat, float delay, uint64_t frameTick) {
    remove(key);
    auto timer = std::make_shared<Timer>();
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = interval > 0 ? interval : 0;
    timer->delay = delay > 0 ? delay : 0;
    timer->inDelay = delay > 0;
    timer->repeat = repeat;
    timer->createdTick = frameTick;
    timers_.push_back(std::move(timer));
}

bool TimerList::remove(const std::string& key) {
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if ((*it)->key == key) {
            (*it)->cancelled = true;
            timers_.erase(it);
            return true;
        }
    }
    return false;
}

// The list is emptied before the callbacks and what they captured are destroyed, so code run by
// those destructors finds no timers here.
void TimerList::clear() {
    std::vector<std::shared_ptr<Timer>> removed;
    removed.swap(timers_);
    for (auto& timer : removed) timer->cancelled = true;
}

bool TimerList::contains(const std::string& key) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const auto& t) { return t->key == key; });
}

bool TimerList::empty() const {
    return timers_.empty();
}

void TimerList::tick(float dt, uint64_t frameTick, const std::function<bool()>& keepGoing) {
    // Callbacks may add or remove timers (their own too); the snapshot keeps each one alive.
    std::vector<std::shared_ptr<Timer>> snapshot = timers_;
    for (auto& timer : snapshot) {
        // A timer added during update 7 carries stamp 7 and is passed over until update 8.
        if (timer->cancelled || timer->createdTick >= frameTick) continue;
        timer->elapsed += dt;
        // One long frame can fire a timer several times: interval 0.1 and dt 0.25 give two calls
        // and leave 0.05 for the next frame.
        while (!timer->cancelled) {
            double due = timer->inDelay ? timer->delay : timer->interval;
            if (timer->elapsed + kTimeTolerance < due) break;
            // Interval and delay timers are told their nominal time, not the frame time; timers
            // that run each frame get dt.
            float argument = due > 0 ? float(due) : dt;
            bool everyFrame = !timer->inDelay && timer->interval <= 0;
            // Subtracting instead of zeroing keeps the remainder. A call made slightly early
            // through the tolerance leaves a small negative value, so the error does not add up.
            if (everyFrame)
                timer->elapsed = 0;
            else
                timer->elapsed -= due;
            timer->inDelay = false;
            bool last = timer->repeat != REPEAT_FOREVER && timer->fired >= timer->repeat;
            ++timer->fired;
            // A finished timer is gone before its last call, so the callback may schedule the key again.
            if (last) remove(timer->key);
            timer->callback(argument);
            if (!keepGoing()) return;
            // A zero interval is always due, so without this break a delayed timer that then runs
            // each frame would never leave the loop.
            if (last || everyFrame || timer->interval <= 0) break;
        }
    }
}

// What a TimerHandle points at: lives in its scheduler entry, so it expires when the timer ends
// (entry removed) or the scheduler goes; its address is the entry's target.
struct TimerHandle::Slot {
    Scheduler* scheduler = nullptr;
};

struct Scheduler::Target {
    void* target = nullptr;
    // Shared so that the list survives in update's snapshot when a callback removes this entry.
    std::shared_ptr<TimerList> timers = std::make_shared<TimerList>();
    bool paused = false;
    std::shared_ptr<TimerHandle::Slot> slot;  // handle timers only
};

TimerHandle::TimerHandle(TimerHandle&& other) noexcept : slot_(std::move(other.slot_)) {
    other.slot_.reset();
}

// The timer this handle held before is stopped first. Without the self check, moving a handle onto
// itself would cancel its own timer.
TimerHandle& TimerHandle::operator=(TimerHandle&& other) noexcept {
    if (this != &other) {
        cancel();
        slot_ = std::move(other.slot_);
        other.slot_.reset();
    }
    return *this;
}

TimerHandle::~TimerHandle() {
    cancel();
}

void TimerHandle::cancel() {
    // The locked pointer keeps the slot alive during the call, as its address is the key that
    // removeTarget searches for.
    if (auto slot = slot_.lock()) slot->scheduler->removeTarget(slot.get());
    slot_.reset();
}

bool TimerHandle::isScheduled() const {
    return !slot_.expired();
}

void TimerHandle::pause() {
    if (auto slot = slot_.lock()) slot->scheduler->setTargetPaused(slot.get(), true);
}

void TimerHandle::resume() {
    if (auto slot = slot_.lock()) slot->scheduler->setTargetPaused(slot.get(), false);
}

TimerHandle Scheduler::scheduleTimer(const std::function<void(float)>& callback, float interval,
                                     unsigned int repeat, float delay) {
    if (!callback) return TimerHandle();
    auto slot = std::make_shared<TimerHandle::Slot>();
    slot->scheduler = this;
    targets_.push_back(std::make_unique<Target>());
    Target* entry = targets_.back().get();
    entry->target = slot.get();
    // The entry holds the lasting strong reference; the local one ends on return and the handle's
    // is weak.
    entry->slot = slot;
    entry->timers->add("", callback, interval, repeat, delay, frameTick_);
    return TimerHandle(slot);
}

Scheduler::Scheduler() = default;

Scheduler::Target* Scheduler::findTarget(const void* target) const {
    for (auto& entry : targets_)
        if (entry->target == target) return entry.get();
    return nullptr;
}

void Scheduler::removeTarget(const void* target) {
    for (auto it = targets_.begin(); it != targets_.end(); ++it) {
        if ((*it)->target == target) {
            (*it)->timers->clear();
            targets_.erase(it);
            return;
        }
    }
}

void Scheduler::setTargetPaused(const void* target, bool paused) {
    if (Target* entry = findTarget(target)) entry->paused = paused;
}

void Scheduler::addNode(Node* node) {
    if (!node || node->scheduler_ == this) return;
    // A node belongs to one scheduler at a time, so joining this one takes it out of the other.
    if (node->scheduler_) node->scheduler_->removeNode(node);
    node->schedulerEntry_ = nodes_.insert(nodes_.end(), node);
    node->scheduler_ = this;
}

void Scheduler::removeNode(Node* node) {
    if (!node || node->scheduler_ != this) return;
    // The stored list iterator stays valid while other nodes come and go, which makes this erase
    // possible without a search.
    nodes_.erase(node->schedulerEntry_);
    node->scheduler_ = nullptr;
}

Scheduler::~Scheduler() {
    // Nodes that outlive the scheduler must not reach back into it.
    for (Node* node : nodes_) node->scheduler_ = nullptr;
}

void Scheduler::update(float dt) {
    dt *= timeScale_;
    ++frameTick_;
    const uint64_t tick = frameTick_;

    // Nodes are kept alive through the pass: a callback may remove any of them from the tree.
    RetainedList<Node> nodes(std::vector<Node*>(nodes_.begin(), nodes_.end()));
    // Two passes, so the actions of all nodes have moved on before the first timer fires. The
    // state is tested again in each because an earlier callback may have stopped or paused a node.
    for (Node* node : nodes)
        if (node->isRunning() && !node->isPaused()) node->stepActions(dt, tick);
    for (Node* node : nodes)
        if (node->isRunning() && !node->isPaused()) node->stepTimers(dt, tick);

    std::vector<std::pair<void*, std::shared_ptr<TimerList>>> targets;
    for (auto& entry : targets_) targets.emplace_back(entry->target, entry->timers);
    for (auto& [target, timers] : targets) {
        // Comparing the list as well as the address tells this entry from a later one whose slot
        // landed at the same address; the snapshot keeps the old list alive, so its own address
        // cannot be reused.
        auto stillHere = [this, target = target, timers = timers.get()] {
            Target* entry = findTarget(target);
            return entry && entry->timers.get() == timers && !entry->paused;
        };
        if (!stillHere()) continue;
        timers->tick(dt, tick, stillHere);
        // Looked up afresh, since callbacks may have changed targets_. Dropping the entry here,
        // after the last call, means a handle still reports isScheduled inside that call.
        Target* entry = findTarget(target);
        if (entry && entry->timers->empty()) removeTarget(target);
    }
}

}  // namespace engine
