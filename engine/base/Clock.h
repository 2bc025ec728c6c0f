#pragma once
#include <cstdint>

namespace engine {

// The time the game lives by. In a window it follows the real clocks; in headless runs it is
// virtual and moves only when advanced (the director advances it by one frame time per frame),
// so a test lets 3.5 s pass in microseconds. The wall clock (UNIX seconds) can be set (--time)
// and then moves on with the game clock.
class Clock {
public:
    static Clock& instance();

    void setVirtual(bool isVirtual);
    bool isVirtual() const { return virtual_; }

    // Seconds of game time since the clock started (monotonic).
    double gameTime() const;
    // UNIX time in seconds, with fraction.
    double wallTime() const;
    // Whole UNIX seconds, as the game's clocks store them.
    int64_t unixTime() const;

    // Sets the wall clock to this UNIX time from now on.
    void setWallTime(double unixSeconds);
    // Virtual mode only: moves game time and wall time forward; ignored for the real clock.
    void advance(double seconds);

    // Back to a fresh real clock (tests).
    void reset();

private:
    Clock();
    bool virtual_ = false;
    double virtualGameTime_ = 0;
    double virtualWallTime_ = 0;   // wall time when it was last set (virtual mode)
    double virtualWallSetAt_ = 0;  // game time at that moment
    double realStart_ = 0;         // steady clock reading at start
    double wallOffset_ = 0;        // added to the system clock in real mode
};

}  // namespace engine
