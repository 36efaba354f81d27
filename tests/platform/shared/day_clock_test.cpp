#include "platform/shared/day_clock.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace tarvello::platform {
namespace {

// The BIOS's counter, which MS-DOS's clock reads, starts again at 0 each
// midnight; DOSBox's never does, so the day is counted here.
TEST(DayClock, CountsOnAcrossMidnights) {
    constexpr std::uint32_t day = DayClock::ticks_per_day;
    DayClock from_evening(day - 36);
    EXPECT_EQ(from_evening.ticks(day - 36), 0u);
    EXPECT_EQ(from_evening.ticks(day - 1), 35u);
    EXPECT_EQ(from_evening.ticks(0), 36u);
    EXPECT_EQ(from_evening.ticks(60), 96u);
    EXPECT_EQ(from_evening.ticks(day - 36), day);  // a day later, to the tick
    EXPECT_EQ(from_evening.ticks(5), day + 41);    // and past a second midnight

    DayClock from_morning(1000);
    EXPECT_EQ(from_morning.ticks(1000), 0u);
    EXPECT_EQ(from_morning.ticks(1000), 0u);  // a reading the same as the last is no midnight
    EXPECT_EQ(from_morning.ticks(day - 1), day - 1001);
    EXPECT_EQ(from_morning.ticks(999), day - 1);
}

}  // namespace
}  // namespace tarvello::platform
