// Verdicts decided ahead on helper threads.
#include "verdicts/lookahead.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "support/sieve.hpp"
#include "wheel/kernels/kernel_choice.hpp"
#include "wheel/wheel.hpp"

namespace tarvello::verdicts {
namespace {

using wheel::advance;
using wheel::place;
using wheel::step;
using wheel::walk_length;

// The kernel that the tests decide verdicts on: any will do, as the
// wheel's tests check that all agree.
wheel::Kernel const kernel = wheel::runnable_kernels().front().kernel;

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
            Lookahead verdicts(first, walk.last, kernel, threads, start_thread);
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
        Lookahead verdicts(first, 4'294'967'295u, kernel, 8, start_thread);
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
            Lookahead verdicts(first, 4'294'967'295u, kernel, 8, starts);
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
            Lookahead verdicts(first, last, kernel, threads, start_thread);
            auto c = first;
            do {
                ASSERT_EQ(verdicts.is_prime(c), primes[c.value - from]) << c.value << " on " << threads << " threads";
            } while (step(c) && c.value <= last);
        }
    }
}

TEST(Lookahead, StartsNoThreadForARunThatOneBlockFinishes) {
    int started = 0;
    auto const start_thread = [&started](std::function<void()> work) {
        ++started;
        return std::thread(std::move(work));
    };
    auto const first = *place(100);
    Lookahead verdicts(first, 4'294'967'295u, kernel, 8, start_thread);
    auto c = first;
    for (std::size_t i = 0; i < block_size; ++i) {
        (void)verdicts.is_prime(c);
        ASSERT_TRUE(step(c));
    }
    EXPECT_EQ(started, 0);
}

}  // namespace
}  // namespace tarvello::verdicts
