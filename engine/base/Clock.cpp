#include "engine/base/Clock.h"

#include <chrono>

namespace engine {
namespace {
double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
double systemSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

Clock& Clock::instance() {
    static Clock clock;
    return clock;
}

Clock::Clock() {
    reset();
}

void Clock::reset() {
    virtual_ = false;
    virtualGameTime_ = 0;
    virtualWallTime_ = systemSeconds();
    virtualWallSetAt_ = 0;
    realStart_ = steadySeconds();
    wallOffset_ = 0;
}

void Clock::setVirtual(bool isVirtual) {
    if (isVirtual == virtual_) return;
    double wall = wallTime();
    double game = gameTime();
    virtual_ = isVirtual;
    if (virtual_) {
        virtualWallTime_ = wall;
        virtualGameTime_ = game;
        virtualWallSetAt_ = game;
    } else {
        realStart_ = steadySeconds() - game;
        wallOffset_ = wall - systemSeconds();
    }
}

double Clock::gameTime() const {
    return virtual_ ? virtualGameTime_ : steadySeconds() - realStart_;
}

// Virtual wall time is the time it was set to plus the game time since: frame times added to a
// UNIX time of 1.7e9 one by one would lose a second within an hour to rounding.
double Clock::wallTime() const {
    return virtual_ ? virtualWallTime_ + (virtualGameTime_ - virtualWallSetAt_)
                    : systemSeconds() + wallOffset_;
}

int64_t Clock::unixTime() const {
    double wall = wallTime();
    return static_cast<int64_t>(wall < 0 ? wall - 1 + 1e-9 : wall);
}

void Clock::setWallTime(double unixSeconds) {
    if (virtual_) {
        virtualWallTime_ = unixSeconds;
        virtualWallSetAt_ = virtualGameTime_;
    } else {
        wallOffset_ = unixSeconds - systemSeconds();
    }
}

void Clock::advance(double seconds) {
    if (!virtual_ || seconds <= 0) return;
    virtualGameTime_ += seconds;
}
}  // namespace engine
