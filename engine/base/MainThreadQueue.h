#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work handed to the main thread from other threads (HTTP responses). post() may be called from
// any thread; the Director runs the pending tasks at the start of every frame, in posting order.
class MainThreadQueue {
public:
    static MainThreadQueue& getInstance();

    void post(std::function<void()> task);
    // Runs the tasks posted before this call; tasks posted while running wait for the next call.
    // Returns how many ran.
    size_t runPending();
    size_t pendingCount() const;
    // Drops every pending task without running it (tests, shutdown).
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
};

}  // namespace engine
