#include "wheel/wheel.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <thread>
#include <vector>

#include "sieve.hpp"
#include "wheel/batched_verdicts.hpp"
#include "wheel/divisors.hpp"
#include "wheel/lookahead.hpp"

namespace tarvello::wheel {
namespace {

// The table against its rule, counted afresh: walking it from 17 must land on
// exactly the integers coprime to 30030, up to 30030 + 17.
TEST(GapTable, WalksExactlyTheIntegersCoprimeToTheModulus) {
    std::uint32_t n = first_spoke;
    for (std::size_t i = 0; i < spokes; ++i) {
        for (std::uint32_t skipped = n + 1; skipped < n + gap_after[i]; ++skipped) {
            ASSERT_NE(std::gcd(skipped, modulus), 1u) << skipped << " was skipped";
        }
        n += gap_after[i];
        ASSERT_EQ(std::gcd(n, modulus), 1u) << "entry " << i << " lands on " << n;
    }
    EXPECT_EQ(n, modulus + first_spoke);
}

struct PlaceCase {
    std::uint32_t start;
    std::uint32_t first;
    std::uint32_t index;  // position counter modulo 5760
};

class Placing : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(Placing, LandsOnTheFirstWheelNumberNotBelowTheStart) {
    auto const [start, first, index] = GetParam();
    auto const placed = place(start);
    ASSERT_TRUE(placed.has_value());
    EXPECT_EQ(placed->value, first);
    EXPECT_EQ(placed->position % spokes, index);
}

INSTANTIATE_TEST_SUITE_P(Cases, Placing,
                         ::testing::Values(PlaceCase{17, 17, 0}, PlaceCase{101, 101, 19}, PlaceCase{99, 101, 19},
                                           PlaceCase{30029, 30029, 5758}, PlaceCase{30031, 30031, 5759},
                                           PlaceCase{30035, 30047, 0}, PlaceCase{120121, 120121, 5759},
                                           PlaceCase{120120, 120121, 5759}, PlaceCase{0, 17, 0},
                                           PlaceCase{120123, 120137, 0}, PlaceCase{4294967290u, 4294967291u, 3188},
                                           PlaceCase{4294967293u, 4294967293u, 3189}));

TEST(Placing, FindsNothingAboveTheLastWheelNumberOfTheRange) { EXPECT_FALSE(place(4294967295u).has_value()); }

TEST(Stepping, FollowsTheWheelAcrossATurn) {
    auto c = *place(30029);
    ASSERT_TRUE(step(c));
    EXPECT_EQ(c.value, 30031u);
    ASSERT_TRUE(step(c));
    EXPECT_EQ(c.value, 30047u);
    EXPECT_EQ(c.position % spokes, 0u);
    ASSERT_TRUE(step(c));
    EXPECT_EQ(c.value, 30049u);
}

TEST(Stepping, StopsAtTheTopOfTheRangeWithoutWrapping) {
    auto c = *place(4294967291u);
    ASSERT_TRUE(step(c));
    EXPECT_EQ(c.value, 4294967293u);
    auto const before = c;
    EXPECT_FALSE(step(c));
    EXPECT_EQ(c.value, before.value);
    EXPECT_EQ(c.position, before.position);
}

// Every wheel number from a start is visited in order: stepping agrees with
// placing each value afresh.
TEST(Stepping, AgreesWithPlacingEveryValue) {
    for (std::uint32_t start : {17u, 60061u, 4294900001u}) {
        auto c = *place(start);
        for (std::uint32_t v = start; v < start + 2 * modulus; v += 2) {
            auto const placed = place(v);
            ASSERT_TRUE(placed.has_value());
            if (placed->value != c.value) {
                ASSERT_TRUE(step(c));
            }
            ASSERT_EQ(placed->value, c.value) << "placing " << v;
            ASSERT_EQ(placed->position % spokes, c.position % spokes) << "placing " << v;
        }
    }
}

// Advancing and listing agree with stepping, and a walk's length counts
// exactly the wheel numbers up to its last value; from starts in different
// places of a turn (residue 1 among them) and up to the top of the range.
TEST(Walks, AdvancingListingAndCountingAgreeWithStepping) {
    for (std::uint32_t start : {17u, 120121u, 1000000007u, 4294900001u}) {
        auto const first = *place(start);
        std::vector<std::uint32_t> listed(std::min<std::uint64_t>(3 * spokes + 2, walk_length(first, 4294967295u)));
        list_walk(first, listed.size(), listed.data());
        auto c = first;
        for (std::uint64_t steps = 0;; ++steps) {
            if (steps < listed.size()) {
                ASSERT_EQ(listed[steps], c.value) << start << " + " << steps;
            }
            auto const advanced = advance(first, steps, c.value);
            ASSERT_TRUE(advanced.has_value()) << start << " + " << steps;
            ASSERT_EQ(advanced->value, c.value) << start << " + " << steps;
            ASSERT_EQ(advanced->position, c.position);
            ASSERT_FALSE(advance(first, steps, c.value - 1).has_value());
            ASSERT_EQ(walk_length(first, c.value), steps + 1) << start << " to " << c.value;
            ASSERT_EQ(walk_length(first, c.value + 1), steps + 1) << start << " to " << c.value + 1;
            if (steps > 3 * spokes || !step(c)) break;
        }
    }
    auto const top = *place(4294967000u);
    EXPECT_EQ(walk_length(top, 4294967295u), walk_length(top, 4294967293u));
    EXPECT_EQ(walk_length(top, 16), 0u);
}

// Verdicts decided ahead, on any number of threads, over walks of one
// block, of several blocks, ending exactly at a block's end, and reaching
// the top of the range.
TEST(Lookahead, GivesTheVerdictOfEveryCandidateOfAWalk) {
    struct Walk {
        std::uint32_t start;
        std::uint32_t last;
    };
    auto const start_thread = [](std::function<void()> work) { return std::thread(std::move(work)); };
    for (Walk const walk :
         {Walk{17, 1000}, Walk{17, 3'000'000}, Walk{2'000'000'000, 2'000'500'000}, Walk{4'294'000'000u, 4'294'967'295u}}) {
        auto const first = *place(walk.start);
        auto const primes = testing::sieve_window(walk.start, std::uint64_t{walk.last} + 1);
        for (unsigned threads : {1u, 3u, 16u}) {
            Lookahead verdicts(first, walk.last, threads, start_thread);
            auto c = first;
            do {
                ASSERT_EQ(verdicts.is_prime(c), primes[c.value - walk.start]) << c.value << " on " << threads << " threads";
            } while (step(c) && c.value <= walk.last);
        }
    }
    // The last of a walk exactly at a block's end.
    auto const first = *place(1'000'000'000);
    auto const end = *advance(first, 3 * block_size - 1, 4'294'967'295u);
    EXPECT_EQ(walk_length(first, end.value), 3 * block_size);
}

// Verdicts decided a batch at a time on the caller's thread, by every
// kernel: over walks shorter than a batch, of many batches, ending a batch
// short by one and at its end, and reaching the top of the range.
TEST(BatchedVerdicts, GiveTheVerdictOfEveryCandidateOfAWalk) {
    constexpr std::size_t batch = BatchedVerdicts::batch_size;
    auto const from_1e9 = *place(1'000'000'000);
    struct Walk {
        std::uint32_t start;
        std::uint32_t last;
    };
    for (Walk const walk :
         {Walk{17, 100}, Walk{17, 2'000'000}, Walk{2'000'000'000, 2'000'300'000},
          Walk{1'000'000'000, advance(from_1e9, 3 * batch - 2, ~0u)->value},
          Walk{1'000'000'000, advance(from_1e9, 3 * batch - 1, ~0u)->value}, Walk{4'294'900'000u, 4'294'967'295u}}) {
        auto const first = *place(walk.start);
        auto const primes = testing::sieve_window(walk.start, std::uint64_t{walk.last} + 1);
        for (NamedKernel const kernel : runnable_kernels()) {
            BatchedVerdicts verdicts(first, walk.last, kernel.kernel);
            auto c = first;
            do {
                ASSERT_EQ(verdicts.is_prime(c), primes[c.value - walk.start]) << c.value << " on " << kernel.name;
            } while (step(c) && c.value <= walk.last);
        }
    }
}

// A pass that stops early leaves helpers working ahead; they stop with it.
// Near 2^32 a helper's block takes longer than the pass's, so the second
// block has helpers started, one after another, up to as many as a batch
// ahead keeps busy.
TEST(Lookahead, StopsItsHelpersWhenThePassStopsEarly) {
    auto const first = *place(4'000'000'000u);
    std::atomic<int> started{0};
    auto const start_thread = [&started](std::function<void()> work) {
        ++started;
        return std::thread(std::move(work));
    };
    {
        Lookahead verdicts(first, 4'294'967'295u, 8, start_thread);
        auto c = first;
        for (std::size_t i = 0; i < 2 * block_size; ++i) {
            (void)verdicts.is_prime(c);
            ASSERT_TRUE(step(c));
        }
    }
    EXPECT_GE(started, 1);
    EXPECT_LE(started, 7);
}

// A start_thread that the system refuses from its refused-th call on.
struct RefusingStarts {
    unsigned refused;  // 1: the first
    std::shared_ptr<std::atomic<unsigned>> asked = std::make_shared<std::atomic<unsigned>>(0);
    std::optional<std::thread> operator()(std::function<void()> work) const {
        if (++*asked >= refused) return std::nullopt;
        return std::thread(std::move(work));
    }
};

// Near 2^32 a block takes a helper far longer than the pass takes to list
// it, so the run asks for every helper it may have; those the system
// refuses, it goes on without, and the verdicts stay right.
TEST(Lookahead, GoesOnWithTheHelpersThatStarted) {
    std::uint32_t const from = 4'294'000'000u;
    auto const primes = testing::sieve_window(from, std::uint64_t{1} << 32);
    for (unsigned const refused : {1u, 3u}) {
        RefusingStarts const starts{refused};
        auto const first = *place(from);
        {
            Lookahead verdicts(first, 4'294'967'295u, 8, starts);
            auto c = first;
            do {
                ASSERT_EQ(verdicts.is_prime(c), primes[c.value - from]) << c.value << ", refused from " << refused;
            } while (step(c));
            EXPECT_EQ(verdicts.helpers_started(), refused - 1);
        }
        EXPECT_EQ(*starts.asked, refused) << "asked again after a refusal";
    }
}

// Walks of a few blocks, where the pass meets blocks that a helper is still
// deciding: it must wait for them rather than decide them too, in the same
// slot. Repeated, since whether the two meet depends on timing.
TEST(Lookahead, ThePassWaitsForABlockThatAHelperHasClaimed) {
    std::uint32_t const from = 4'294'900'000u;
    std::uint32_t const last = 4'294'932'000u;
    auto const primes = testing::sieve_window(from, std::uint64_t{last} + 1);
    auto const first = *place(from);
    ASSERT_GT(walk_length(first, last), 2 * block_size);
    auto const start_thread = [](std::function<void()> work) { return std::thread(std::move(work)); };
    for (int round = 0; round < 40; ++round) {
        for (unsigned const threads : {2u, 3u}) {
            Lookahead verdicts(first, last, threads, start_thread);
            auto c = first;
            do {
                ASSERT_EQ(verdicts.is_prime(c), primes[c.value - from]) << c.value << " on " << threads << " threads";
            } while (step(c) && c.value <= last);
        }
    }
}

// A count of primes bounds how far ahead helpers go: never short of the
// walk that the count takes, and little over it (the most at the bottom,
// where the primes are densest).
TEST(Lookahead, ALikelyWalkHoldsItsPrimesWithLittleToSpare) {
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
        EXPECT_LE(likely, (steps + block_size) * 5 / 4) << walk.primes << " primes from " << walk.from;
    }
}

TEST(Lookahead, StartsNoThreadForARunThatOneBlockFinishes) {
    int started = 0;
    auto const start_thread = [&started](std::function<void()> work) {
        ++started;
        return std::thread(std::move(work));
    };
    auto const first = *place(100);
    Lookahead verdicts(first, 4'294'967'295u, 8, start_thread);
    auto c = first;
    for (std::size_t i = 0; i < block_size; ++i) {
        (void)verdicts.is_prime(c);
        ASSERT_TRUE(step(c));
    }
    EXPECT_EQ(started, 0);
}

TEST(Psqrt, IsTheIntegerSquareRootAroundEverySquare) {
    for (std::uint64_t q = 1; q < 65536; ++q) {
        auto const square = static_cast<std::uint32_t>(q * q);
        ASSERT_EQ(psqrt(square), q);
        ASSERT_EQ(psqrt(square - 1), q - 1);
        ASSERT_EQ(psqrt(square + 1), q);
    }
    EXPECT_EQ(psqrt(4294967295u), 65535u);
}

TEST(Test, NamedVerdicts) {
    for (std::uint32_t p : {2u, 3u, 5u, 7u, 11u, 13u, 17u, 19u, 23u, 4000000007u, 4000000009u, 4294967291u}) {
        EXPECT_TRUE(is_prime(p)) << p;
    }
    for (std::uint32_t n : {0u, 1u, 4u, 9u, 15u, 289u, 323u, 4294967293u, 4294967295u, 65521u * 65521u, 65519u * 65521u}) {
        EXPECT_FALSE(is_prime(n)) << n;
    }
}

struct Window {
    std::uint64_t from;
    std::uint64_t to;
};

std::vector<std::pair<char const*, Kernel>> kernels() {
    std::vector<std::pair<char const*, Kernel>> all;
    for (NamedKernel const& named : runnable_kernels()) all.emplace_back(named.name, named.kernel);
    return all;
}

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

class TestAgainstSieve : public ::testing::TestWithParam<Window> {};

// One value at a time, every value; and the window's wheel numbers in
// batches, as the search takes them.
TEST_P(TestAgainstSieve, EveryKernelGivesTheSieveVerdictOnEveryValue) {
    auto const [from, to] = GetParam();
    auto const primes = testing::sieve_window(from, to);
    auto const candidates = wheel_numbers(from, to);
    auto const verdicts = std::make_unique<bool[]>(candidates.size());
    for (auto const& [name, kernel] : kernels()) {
        for (std::uint64_t n = from; n < to; ++n) {
            ASSERT_EQ(is_prime_with(kernel, static_cast<std::uint32_t>(n)), primes[n - from])
                << n << " on the " << name << " kernel";
        }
        mark_primes_with(kernel, candidates.data(), candidates.size(), verdicts.get());
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            ASSERT_EQ(verdicts[i], primes[candidates[i] - from])
                << candidates[i] << " in a batch on the " << name << " kernel";
        }
    }
}

// Every trial divisor is reached, wherever it stands in its run: d times
// a prime not below d is found composite, both with the smallest such
// cofactor and with the largest that keeps the product below 2^32, where
// the products of the other divisors come closest to the comparison.
TEST(Kernels, FindEveryTrialDivisorAsTheSmallestFactor) {
    auto const d = make_trial_divisors();
    auto next_prime = [](std::uint64_t n) {
        while (!testing::is_prime(n)) ++n;
        return n;
    };
    auto previous_prime = [](std::uint64_t n) {
        while (!testing::is_prime(n)) --n;
        return n;
    };
    for (auto const& [name, kernel] : kernels()) {
        for (std::uint32_t divisor : d) {
            for (std::uint64_t cofactor : {next_prime(divisor), previous_prime(0xffffffffu / divisor)}) {
                if (cofactor < divisor) continue;
                auto const n = static_cast<std::uint32_t>(divisor * cofactor);
                ASSERT_FALSE(is_prime_with(kernel, n)) << name << ": " << divisor << " x " << cofactor;
            }
        }
    }
}

// A batch whose candidates lie far apart: the largest prime below 2^32
// with a composite near the bottom of the range that a batch may share.
TEST(Kernels, DecideBatchesThatSpanMostOfTheRange) {
    std::vector<std::uint32_t> const candidates{65537, 17 * 3863, 100003, 4294967291u, 4294967293u};
    for (auto const& [name, kernel] : kernels()) {
        std::array<bool, 5> verdicts{};
        mark_primes_with(kernel, candidates.data(), candidates.size(), verdicts.data());
        EXPECT_EQ(verdicts, (std::array{true, false, true, true, false})) << name;
    }
}

TEST(Kernels, KeepEveryPrimeFrom17To65521AsItsInverse) { EXPECT_TRUE(every_divisor_is_the_next_prime()); }

TEST(Kernels, CountTheDivisorsUpToEveryBound) {
    auto const d = make_trial_divisors();
    for (std::uint32_t bound = 0; bound < 65'536; ++bound) {
        auto const expected = static_cast<std::size_t>(std::upper_bound(d.begin(), d.end(), bound) - d.begin());
        ASSERT_EQ(trial_divisors_upto(bound), expected) << bound;
    }
}

// The bottom, the middle, the top, and the squares of the largest primes
// below 65,536 (65,521 and 65,519), where the bound meets the last divisors.
INSTANTIATE_TEST_SUITE_P(Windows, TestAgainstSieve,
                         ::testing::Values(Window{0, 300000}, Window{2147383648, 2147583648},
                                           Window{4292739361 - 50000, 4292739361 + 50000},
                                           Window{4293001441 - 50000, 4293001441 + 50000}, Window{4294867296, 4294967296}));

}  // namespace
}  // namespace tarvello::wheel
