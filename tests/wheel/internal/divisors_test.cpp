// The trial divisors and their inverses.
#include "wheel/internal/divisors.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace tarvello::wheel {
namespace {

TEST(TrialDivisors, KeepEveryPrimeFrom17To65521AsItsInverse) { EXPECT_TRUE(every_divisor_is_the_next_prime()); }

TEST(TrialDivisors, AreCountedUpToEveryBound) {
    auto const d = make_trial_divisors();
    // The bounds end at 65535, the integer square root of 2^32 - 1, the largest that a 32-bit
    // candidate needs.
    for (std::uint32_t bound = 0; bound < 65'536; ++bound) {
        // The divisors ascend, and upper_bound passes one equal to the bound, so it counts: 16
        // gives 0, 17 and 18 give 1, 19 gives 2.
        auto const expected = static_cast<std::size_t>(std::upper_bound(d.begin(), d.end(), bound) - d.begin());
        ASSERT_EQ(trial_divisors_upto(bound), expected) << bound;
    }
}

}  // namespace
}  // namespace tarvello::wheel
