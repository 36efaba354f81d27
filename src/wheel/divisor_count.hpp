// How many trial divisors lie at or below a bound: the test's loop length for
// a candidate whose square-root bound is x, for every x below 2^16.
//
// Two small tables per run of 64 values: how many wheel numbers from 17 lie
// below the run, and which values of the run are wheel numbers.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "divisors.hpp"

namespace tarvello::wheel {

struct DivisorCount {
    std::array<std::uint16_t, 1024> below;  // wheel numbers in [17, 64k)
    std::array<std::uint64_t, 1024> spokes;  // bit j: 64k + j is a wheel number >= 17
};

constexpr DivisorCount make_divisor_count() {
    DivisorCount c{};
    for (std::uint16_t const d : trial_divisors.divisor) {
        c.spokes[d / 64] |= std::uint64_t{1} << (d % 64);
    }
    std::uint16_t seen = 0;
    for (std::size_t k = 0; k < c.below.size(); ++k) {
        c.below[k] = seen;
        seen = static_cast<std::uint16_t>(seen + std::popcount(c.spokes[k]));
    }
    return c;
}

inline constexpr DivisorCount divisor_count = make_divisor_count();

// The number of trial divisors d with d <= x, for x < 2^16.
constexpr std::size_t trial_divisors_upto(std::uint32_t x) {
    std::uint64_t const up_to_x = ~std::uint64_t{0} >> (63 - x % 64);
    return divisor_count.below[x / 64] + static_cast<std::size_t>(std::popcount(divisor_count.spokes[x / 64] & up_to_x));
}

static_assert(trial_divisors_upto(16) == 0 && trial_divisors_upto(17) == 1 &&
              trial_divisors_upto(18) == 1 && trial_divisors_upto(19) == 2);
static_assert(trial_divisors_upto(65'535) == trial_divisor_count);

}  // namespace tarvello::wheel
