// The tick clock: timer ticks since program start at 1,573,040 a day.
#pragma once

#include <chrono>
#include <cstdint>

namespace tarvello::platform {

// 1,573,040 ticks a day = 98,315 ticks per 5,400 s. Counting in microseconds,
// us x 98,315 stays below 2^64 for almost six years of running.
constexpr std::uint64_t ticks_from_microseconds(std::uint64_t us) { return us * 98'315 / 5'400'000'000; }

static_assert(ticks_from_microseconds(86'400'000'000) == 1'573'040);

class TickClock {
public:
    TickClock() : start_(std::chrono::steady_clock::now()) {}

    // Ticks since construction, modulo 2^32.
    std::uint32_t ticks() const;

private:
    std::chrono::steady_clock::time_point start_;
};

}  // namespace tarvello::platform
