// How far a walk goes for a count of primes.
#include "wheel/prime_density.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "support/sieve.hpp"
#include "wheel/wheel.hpp"

namespace tarvello::wheel {
namespace {

// A likely walk is never short of the walk that the count of primes takes,
// and little over it (the most at the bottom, where the primes are
// densest).
TEST(PrimeDensity, ALikelyWalkHoldsItsPrimesWithLittleToSpare) {
    struct Case {
        std::uint32_t from;
        std::uint64_t primes;
    };
    for (Case const walk :
         {Case{17, 1}, Case{17, 100}, Case{17, 20'000}, Case{17, 200'000}, Case{1'000'000, 20'000}, Case{2'000'000'000, 1},
          Case{2'000'000'000, 20'000}, Case{4'000'000'000u, 100}, Case{4'000'000'000u, 20'000}}) {
        // Below 2^32 the primes are on average fewer than 23 apart.
        std::uint64_t const end = std::min(std::uint64_t{1} << 32, walk.from + walk.primes * 30 + 10'000);
        auto const primes = testing::sieve_window(walk.from, end);
        auto const first = *place(walk.from);
        auto c = first;
        std::uint64_t found = 0;
        std::uint64_t steps = 0;
        while (found < walk.primes) {
            ASSERT_LT(c.value, end);
            found += primes[c.value - walk.from] ? 1 : 0;
            ++steps;
            ASSERT_TRUE(step(c));
        }
        std::uint64_t const likely = likely_walk_for_primes(first, walk.primes);
        EXPECT_GE(likely, steps) << walk.primes << " primes from " << walk.from;
        EXPECT_LE(likely, (steps + likely_walk_slack) * 5 / 4) << walk.primes << " primes from " << walk.from;
    }
}

}  // namespace
}  // namespace tarvello::wheel
