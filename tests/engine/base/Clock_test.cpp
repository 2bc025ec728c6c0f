#include "engine/base/Clock.h"

#include <gtest/gtest.h>

// An hour of headless frames (the director advances by float frame times) moves the wall clock a
// whole hour: the frames must not be lost to rounding at the size of a UNIX time.
TEST(Clock, VirtualWallClockKeepsEveryFrame) {
    engine::Clock& clock = engine::Clock::instance();
    clock.setVirtual(true);
    clock.setWallTime(1700000000);
    for (int frame = 0; frame < 3600 * 60; ++frame) clock.advance(1.0f / 60);
    EXPECT_EQ(clock.unixTime(), 1700000000 + 3600);
    clock.setWallTime(1800000000.5);
    clock.advance(0.25);
    EXPECT_DOUBLE_EQ(clock.wallTime(), 1800000000.75);
    clock.reset();
}
