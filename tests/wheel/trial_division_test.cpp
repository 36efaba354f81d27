// The test of one value and of batches, on every kernel, against a sieve.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "support/sieve.hpp"
#include "wheel/kernels/kernel_choice.hpp"
#include "wheel/wheel.hpp"

namespace tarvello::wheel {
namespace {

// The primes below the wheel, squares of trial divisors, and both ends of
// the range, on every kernel.
TEST(IsPrime, KnowsTheSmallPrimesTheSquaresAndTheEndsOfTheRange) {
    for (KernelRow const& row : runnable_kernels()) {
        for (std::uint32_t p : {2u, 3u, 5u, 7u, 11u, 13u, 17u, 19u, 23u, 4000000007u, 4000000009u, 4294967291u}) {
            EXPECT_TRUE(is_prime(row.mark_batch, p)) << p << " on the " << row.name << " kernel";
        }
        for (std::uint32_t n :
             {0u, 1u, 4u, 9u, 15u, 289u, 323u, 4294967293u, 4294967295u, 65521u * 65521u, 65519u * 65521u}) {
            EXPECT_FALSE(is_prime(row.mark_batch, n)) << n << " on the " << row.name << " kernel";
        }
    }
}

struct Window {
    std::uint64_t from;
    std::uint64_t to;
};

// The wheel numbers of [from, to), as a walk meets them.
std::vector<std::uint32_t> wheel_numbers(std::uint64_t from, std::uint64_t to) {
    std::vector<std::uint32_t> found;
    auto c = place(static_cast<std::uint32_t>(from));
    while (c && c->value < to) {
        found.push_back(c->value);
        if (!step(*c)) break;
    }
    return found;
}

class TrialDivision : public ::testing::TestWithParam<Window> {};

// One value at a time, every value; and the window's wheel numbers in
// batches, as the search takes them.
TEST_P(TrialDivision, GivesTheSieveVerdictOnEveryValueOnEveryKernel) {
    auto const [from, to] = GetParam();
    auto const primes = testing::sieve_window(from, to);
    auto const candidates = wheel_numbers(from, to);
    auto const verdicts = std::make_unique<bool[]>(candidates.size());
    // Each kernel's wrong verdicts are counted apart, the first named, so
    // that one kernel's fault hides no other's.
    for (KernelRow const& row : runnable_kernels()) {
        std::size_t wrong = 0;
        std::uint64_t first_wrong = 0;
        for (std::uint64_t n = from; n < to; ++n) {
            if (is_prime(row.mark_batch, static_cast<std::uint32_t>(n)) != primes[n - from] && wrong++ == 0) {
                first_wrong = n;
            }
        }
        EXPECT_EQ(wrong, 0u) << "one at a time on the " << row.name << " kernel, the first at " << first_wrong;
        mark_primes(row.mark_batch, candidates.data(), candidates.size(), verdicts.get());
        wrong = 0;
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            if (verdicts[i] != primes[candidates[i] - from] && wrong++ == 0) first_wrong = candidates[i];
        }
        EXPECT_EQ(wrong, 0u) << "in a batch on the " << row.name << " kernel, the first at " << first_wrong;
    }
}

// A batch whose candidates lie far apart: the largest prime below 2^32
// with a composite near the bottom of the range that a batch may share.
TEST(MarkPrimes, DecidesBatchesThatSpanMostOfTheRange) {
    std::vector<std::uint32_t> const candidates{65537, 17 * 3863, 100003, 4294967291u, 4294967293u};
    for (KernelRow const& row : runnable_kernels()) {
        std::array<bool, 5> verdicts{};
        mark_primes(row.mark_batch, candidates.data(), candidates.size(), verdicts.data());
        EXPECT_EQ(verdicts, (std::array{true, false, true, true, false})) << row.name;
    }
}

// The bottom, the middle, the top, and the squares of the largest primes
// below 65,536 (65,521 and 65,519), where the bound meets the last divisors.
INSTANTIATE_TEST_SUITE_P(Windows, TrialDivision,
                         ::testing::Values(Window{0, 300000}, Window{2147383648, 2147583648},
                                           Window{4292739361 - 50000, 4292739361 + 50000},
                                           Window{4293001441 - 50000, 4293001441 + 50000}, Window{4294867296, 4294967296}));

}  // namespace
}  // namespace tarvello::wheel
