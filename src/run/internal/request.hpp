// What the command line asks of the search run.
#pragma once

#include <cstdint>
#include <limits>

namespace tarvello {

// A count bound that never ends a run: fewer than 2^32 - 1 primes lie below
// 2^32 (there are 203,280,221), so the count of listed primes never reaches it.
inline constexpr std::uint32_t no_count_bound = std::numeric_limits<std::uint32_t>::max();

struct Request {
    std::uint32_t start = 0;                     // the start value
    std::uint32_t count_bound = no_count_bound;  // list at most this many primes
    std::uint32_t ending_value = 0;              // 0 for none
};

}  // namespace tarvello
