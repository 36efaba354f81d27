// The tick clock: timer ticks since program start at 1,573,040 a day.
#pragma once

#include <cstdint>

namespace tarvello::platform {

// 1,573,040 ticks a day = 98,315 ticks per 5,400 s. Counting in microseconds,
// us x 98,315 stays below 2^64 for almost six years of running.
constexpr std::uint64_t ticks_from_microseconds(std::uint64_t us) { return us * 98'315 / 5'400'000'000; }

static_assert(ticks_from_microseconds(86'400'000'000) == 1'573'040);

// Microseconds on a clock that never falls, from an arbitrary start.
std::uint64_t monotonic_microseconds();

class TickClock {
public:
    TickClock() : start_(monotonic_microseconds()) {}

    // Ticks since construction, modulo 2^32.
    std::uint32_t ticks() const {
        return static_cast<std::uint32_t>(ticks_from_microseconds(monotonic_microseconds() - start_));
    }

private:
    std::uint64_t const start_;
};

}  // namespace tarvello::platform
