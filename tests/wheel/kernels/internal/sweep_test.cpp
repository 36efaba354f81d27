// The sweep, on every kernel this processor runs.
#include <gtest/gtest.h>

#include <cstdint>

#include "support/sieve.hpp"
#include "wheel/internal/divisors.hpp"
#include "wheel/kernels/kernel_choice.hpp"
#include "wheel/wheel.hpp"

namespace tarvello::wheel {
namespace {

// Every trial divisor is reached, wherever it stands in its stretch: d times
// a prime not below d is found composite, both with the smallest such
// cofactor and with the largest that keeps the product below 2^32, where
// the products of the other divisors come closest to the comparison.
TEST(Sweep, FindsEveryTrialDivisorAsTheSmallestFactorOnEveryKernel) {
    auto const d = make_trial_divisors();
    auto next_prime = [](std::uint64_t n) {
        while (!testing::is_prime(n)) ++n;
        return n;
    };
    auto previous_prime = [](std::uint64_t n) {
        while (!testing::is_prime(n)) --n;
        return n;
    };
    for (KernelRow const& row : runnable_kernels()) {
        std::size_t missed = 0;
        std::uint64_t first_missed = 0;
        for (std::uint32_t divisor : d) {
            for (std::uint64_t cofactor : {next_prime(divisor), previous_prime(0xffffffffu / divisor)}) {
                if (cofactor < divisor) continue;
                auto const n = static_cast<std::uint32_t>(divisor * cofactor);
                if (is_prime(row.mark_batch, n) && missed++ == 0) first_missed = n;
            }
        }
        EXPECT_EQ(missed, 0u) << "composites found prime on the " << row.name << " kernel, the first " << first_missed;
    }
}

}  // namespace
}  // namespace tarvello::wheel
