// What the command line hands to the search run.
#pragma once

#include <cstdint>
#include <limits>

namespace tarvello {

// A count bound that never ends a run: fewer than 2^32 - 1 primes lie below
// 2^32 (there are 203,280,221), so cnt never reaches it.
inline constexpr std::uint32_t no_count_bound = std::numeric_limits<std::uint32_t>::max();

struct RunState {
    std::uint32_t prime = 0;               // the start value
    std::uint32_t arg = no_count_bound;    // count bound: list at most this many primes
    std::uint32_t endcnt = 0;              // ending value; 0 for none
};

}  // namespace tarvello
