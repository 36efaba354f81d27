/*
 * Checks that elapsed microseconds become whole ticks, rounded down.
 */
#include "platform/shared/clock.hpp"

#include <gtest/gtest.h>

namespace tarvello::platform {
namespace {

// A tick is 86,400 s / 1,573,040, about 54,925.4 us.
TEST(TickClock, CountsTicksOfTheDayWithoutOverflowInLongRuns) {
    EXPECT_EQ(ticks_from_microseconds(0), 0u);
    EXPECT_EQ(ticks_from_microseconds(54'925), 0u);
    EXPECT_EQ(ticks_from_microseconds(54'926), 1u);
    EXPECT_EQ(ticks_from_microseconds(3'600'000'000), 65'543u);
    // The plain product, 8.64e13 times 1,573,040, is about 1.36e20 and would not fit in 64 bits.
    EXPECT_EQ(ticks_from_microseconds(1000 * 86'400'000'000ull), 1'573'040'000u);
}

}  // namespace
}  // namespace tarvello::platform
