// The tick clock on a monotonic clock.
#include "clock.hpp"

namespace tarvello::platform {

namespace {

// 1,573,040 ticks a day = 98,315 ticks per 5,400 s. Counting in microseconds,
// us x 98,315 stays below 2^64 for almost six years of running.
constexpr std::uint64_t ticks_per_period = 98'315;
constexpr std::uint64_t microseconds_per_period = 5'400'000'000;

}  // namespace

std::uint32_t TickClock::ticks() const {
    auto const since_start = std::chrono::steady_clock::now() - start_;
    auto const us = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(since_start).count());
    return static_cast<std::uint32_t>(us * ticks_per_period / microseconds_per_period);
}

}  // namespace tarvello::platform
