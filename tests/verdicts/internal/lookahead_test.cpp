// Verdicts decided ahead on helper threads.
#include "verdicts/internal/lookahead.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/refused_starts.hpp"
#include "support/sieve.hpp"
#if defined(__linux__)
#include "support/thread_state.hpp"
#endif
#include "wheel/kernels/kernel_choice.hpp"
#include "wheel/wheel.hpp"

namespace tarvello::verdicts {
namespace {

// Helper threads as a test has them: so many threads in all, each helper
// started by start.
template <class Start>
class TestHelpers final : public HelperThreads {
public:
    TestHelpers(unsigned threads, Start start) : threads_(threads), start_(std::move(start)) {}
    unsigned threads() override { return threads_; }
    std::optional<std::thread> start_thread(std::function<void()> work) override { return start_(std::move(work)); }

private:
    unsigned const threads_;
    Start start_;
};

using wheel::advance;
using wheel::place;
using wheel::step;
using wheel::walk_length;

// The kernel that the tests decide verdicts on: any will do, as the
// wheel's tests check that all agree.
wheel::Kernel const kernel = wheel::runnable_kernels().front().mark_batch;

// Asks verdicts, in order, for count candidates from c on, leaving c at the
// next one; the walk holds them all.
void read_candidates(Lookahead& verdicts, Candidate& c, std::uint64_t count) {
    for (std::uint64_t i = 0; i < count; ++i) {
        (void)verdicts.verdict_on(c);
        ASSERT_TRUE(step(c));
    }
}

// The candidates of a walk on which a Lookahead's verdict differs from
// the sieve's, and the first of them.
struct Disagreements {
    std::size_t count = 0;
    std::uint32_t first = 0;
};

// Verdicts decided ahead, on any number of threads, over walks of one
// block, of several blocks, ending exactly at a block's end, and reaching
// the top of the range.
TEST(Lookahead, GivesTheVerdictOfEveryCandidateOfAWalk) {
    struct Walk {
        std::uint32_t start;
        std::uint32_t last;
    };
    auto const start_thread = [](std::function<void()> work) { return std::thread(std::move(work)); };
    auto const at_a_block_end = *advance(*place(1'000'000'000), 3 * block_size - 1, 4'294'967'295u);
    ASSERT_EQ(walk_length(*place(1'000'000'000), at_a_block_end.value), 3 * block_size);
    for (Walk const walk : {Walk{17, 1000}, Walk{17, 3'000'000}, Walk{2'000'000'000, 2'000'500'000},
                            Walk{1'000'000'000, at_a_block_end.value}, Walk{4'294'000'000u, 4'294'967'295u}}) {
        auto const first = *place(walk.start);
        auto const primes = testing::sieve_window(walk.start, std::uint64_t{walk.last} + 1);
        for (unsigned threads : {1u, 3u, 16u}) {
            TestHelpers helpers(threads, start_thread);
            Lookahead verdicts(first, walk.last, kernel, helpers);
            Disagreements wrong;
            std::uint64_t asked = 0;
            auto c = first;
            do {
                ++asked;
                if (verdicts.verdict_on(c) != primes[c.value - walk.start] && wrong.count++ == 0) wrong.first = c.value;
            } while (step(c) && c.value <= walk.last);
            EXPECT_EQ(wrong.count, 0u) << "from " << wrong.first << ", walk from " << walk.start << " on " << threads
                                       << " threads";
            EXPECT_EQ(asked, walk_length(first, walk.last)) << "walk from " << walk.start;
        }
    }
}

// A lister that stops early leaves helpers working ahead; they stop with it.
// Near 2^32 a helper's block takes longer than the lister's, so the second
// block has helpers started, one after another, up to as many as a batch
// ahead keeps busy.
TEST(Lookahead, StopsItsHelpersWhenTheListingStopsEarly) {
    auto const first = *place(4'000'000'000u);
    std::atomic<int> started{0};
    auto const start_thread = [&started](std::function<void()> work) {
        ++started;
        return std::thread(std::move(work));
    };
    {
        TestHelpers helpers(8, start_thread);
        Lookahead verdicts(first, 4'294'967'295u, kernel, helpers);
        auto c = first;
        read_candidates(verdicts, c, 2 * block_size);
    }
    EXPECT_GE(started, 1);
    EXPECT_LE(started, 7);
}

// A start_thread that the system refuses from its refused-th call on
// (refused_starts.hpp).
struct RefusingStarts {
    unsigned refused;  // 1: the first
    std::shared_ptr<std::atomic<unsigned>> asked = std::make_shared<std::atomic<unsigned>>(0);
    std::optional<std::thread> operator()(std::function<void()> work) const {
        if (++*asked >= refused) return std::nullopt;
        return std::thread(testing::after_the_refused_ask(*asked, refused, std::move(work)));
    }
};

// Near 2^32 a block takes a helper far longer than the lister takes to list
// it, so the run asks for every helper it may have; those the system
// refuses, it goes on without, and the verdicts stay right.
TEST(Lookahead, GoesOnWithTheHelpersThatStarted) {
    std::uint32_t const from = 4'294'000'000u;
    auto const primes = testing::sieve_window(from, std::uint64_t{1} << 32);
    for (unsigned const refused : {1u, 3u}) {
        RefusingStarts const starts{refused};
        auto const first = *place(from);
        {
            TestHelpers helpers(8, starts);
            Lookahead verdicts(first, 4'294'967'295u, kernel, helpers);
            auto c = first;
            do {
                ASSERT_EQ(verdicts.verdict_on(c), primes[c.value - from]) << c.value << ", refused from " << refused;
            } while (step(c));
            EXPECT_EQ(verdicts.helpers_started(), refused - 1);
        }
        EXPECT_EQ(*starts.asked, refused) << "asked again after a refusal";
    }
}

// Walks of a few blocks, where the lister meets blocks that a helper is still
// deciding: it must wait for them rather than decide them too, in the same
// slot. Repeated, since whether the two meet depends on timing.
TEST(Lookahead, TheListerWaitsForABlockThatAHelperHasClaimed) {
    std::uint32_t const from = 4'294'900'000u;
    std::uint32_t const last = 4'294'932'000u;
    auto const primes = testing::sieve_window(from, std::uint64_t{last} + 1);
    auto const first = *place(from);
    ASSERT_GT(walk_length(first, last), 2 * block_size);
    auto const start_thread = [](std::function<void()> work) { return std::thread(std::move(work)); };
    for (int round = 0; round < 40; ++round) {
        for (unsigned const threads : {2u, 3u}) {
            TestHelpers helpers(threads, start_thread);
            Lookahead verdicts(first, last, kernel, helpers);
            auto c = first;
            do {
                ASSERT_EQ(verdicts.verdict_on(c), primes[c.value - from]) << c.value << " on " << threads << " threads";
            } while (step(c) && c.value <= last);
        }
    }
}

#if defined(__linux__)
using testing::this_thread_id;
using testing::thread_state;

// Whether thread, once a thread sets it, goes to sleep within ten seconds.
bool falls_asleep(std::atomic<pid_t> const& thread) {
    auto const give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((thread == 0 || thread_state(thread) != 'S') && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::yield();
    }
    return thread != 0 && thread_state(thread) == 'S';
}

// The lister comes to a block that its helper has claimed and is still
// deciding: it must wait for the helper's verdicts, neither deciding the
// block itself too nor reading its slot before they are there. The schedule
// is forced, so that every run meets it: the one helper is started holding
// block 1, claimed before the lister could, and is let go only once the lister
// has decided what it may ahead and sleeps, waiting for it.
TEST(Lookahead, TheListerWaitsForTheBlockItsHelperIsDeciding) {
    using namespace std::chrono_literals;
    std::uint32_t const from = 4'290'000'000u;
    auto const first = *place(from);
    auto const last = *advance(first, 6 * block_size - 1, 4'294'967'295u);
    auto const primes = testing::sieve_window(from, std::uint64_t{last.value} + 1);
    pid_t const lister = this_thread_id();

    std::mutex mutex;
    std::condition_variable changed;
    bool helper_holds_block = false;
    bool lister_goes_on = false;
    std::map<std::uint64_t, int> times_decided;
    auto const before_deciding = [&](std::uint64_t block) {
        std::unique_lock lock(mutex);
        ++times_decided[block];
        if (this_thread_id() == lister || block != 1) return;
        helper_holds_block = true;
        changed.notify_all();
        changed.wait(lock, [&] { return lister_goes_on; });
        lock.unlock();
        // A lister that never waits would hold it for ever: a few seconds.
        auto const give_up = std::chrono::steady_clock::now() + 5s;
        while (thread_state(lister) != 'S' && std::chrono::steady_clock::now() < give_up) std::this_thread::sleep_for(1ms);
    };
    auto const start_thread = [&](std::function<void()> work) -> std::optional<std::thread> {
        std::thread helper(std::move(work));
        std::unique_lock lock(mutex);
        EXPECT_TRUE(changed.wait_for(lock, 10s, [&] { return helper_holds_block; })) << "the helper claimed no block";
        lister_goes_on = true;
        changed.notify_all();
        return helper;
    };
    {
        TestHelpers helpers(2, start_thread);
        Lookahead verdicts(first, last.value, kernel, helpers);
        verdicts.call_before_deciding(before_deciding);
        auto c = first;
        do {
            ASSERT_EQ(verdicts.verdict_on(c), primes[c.value - from]) << c.value;
        } while (step(c) && c.value <= last.value);
        EXPECT_EQ(verdicts.helpers_started(), 1u);
    }
    for (std::uint64_t block = 0; block < 6; ++block) EXPECT_EQ(times_decided[block], 1) << "block " << block;
}

// A helper that has run out of blocks to claim sleeps; once the lister has
// moved on far enough to free a batch of blocks ahead of it, it is woken
// again. The walk is likely one block long (as a count of one prime would
// make it), so that helpers stay within a batch of the lister.
TEST(Lookahead, AHelperThatSleptIsWokenAgainWhenThereIsWork) {
    auto const first = *place(4'000'000'000u);
    pid_t const lister = this_thread_id();
    std::atomic<pid_t> helper{0};
    auto const start_thread = [](std::function<void()> work) { return std::thread(std::move(work)); };
    TestHelpers helpers(2, start_thread);
    Lookahead verdicts(first, 4'294'967'295u, kernel, helpers, 1);
    verdicts.call_before_deciding([&](std::uint64_t) {
        if (this_thread_id() != lister) helper = this_thread_id();
    });
    auto c = first;
    read_candidates(verdicts, c, 2 * block_size);  // the second block starts the helper
    ASSERT_TRUE(falls_asleep(helper)) << "the helper never went to sleep";
    EXPECT_EQ(verdicts.helpers_woken(), 0u);
    read_candidates(verdicts, c, 16 * block_size);  // more than a batch, which is at most half the ring
    EXPECT_GE(verdicts.helpers_woken(), 1u);
    EXPECT_EQ(verdicts.helpers_started(), 1u);
}

// A helper that finds no block to claim watches for one before it sleeps
// only where the ring is full, which the lister empties as it moves on; at
// a count's likely end it sleeps at once, as work comes there only if the
// count runs past its estimate. The lister reads two blocks and stops; its
// one helper claims what it may and goes to sleep.
TEST(Lookahead, AHelperWatchesForWorkOnlyWhereTheRingHoldsItBack) {
    struct Case {
        char const* what;
        std::uint64_t likely_length;
        bool watched;
    };
    auto const first = *place(4'000'000'000u);
    pid_t const lister = this_thread_id();
    for (Case const& test : {Case{"the ring full", ~std::uint64_t{0}, true}, Case{"a count's likely end", 1, false}}) {
        std::atomic<pid_t> helper{0};
        auto const start_thread = [](std::function<void()> work) { return std::thread(std::move(work)); };
        TestHelpers helpers(2, start_thread);
        Lookahead verdicts(first, 4'294'967'295u, kernel, helpers, test.likely_length);
        verdicts.call_before_deciding([&](std::uint64_t) {
            if (this_thread_id() != lister) helper = this_thread_id();
        });
        auto c = first;
        read_candidates(verdicts, c, 2 * block_size);
        ASSERT_TRUE(falls_asleep(helper)) << test.what << ": the helper never went to sleep";
        EXPECT_EQ(verdicts.helpers_watched() > 0, test.watched) << test.what;
    }
}

// A count likely ends within four blocks: while the lister is short of the
// fourth, no block past it is decided, nor a helper woken for one. The
// lister reads three blocks and waits for its helper to sleep, having
// claimed all it may; then it reads the fourth.
TEST(Lookahead, DecidesNothingPastACountsLikelyEndWhileTheListerIsShortOfIt) {
    auto const first = *place(4'000'000'000u);
    std::atomic<pid_t> helper{0};
    auto const start_thread = [&helper](std::function<void()> work) {
        return std::thread([&helper, work = std::move(work)] {
            helper = this_thread_id();
            work();
        });
    };
    TestHelpers helpers(2, start_thread);
    Lookahead verdicts(first, 4'294'967'295u, kernel, helpers, 4 * block_size);
    std::mutex mutex;
    std::uint64_t last_decided = 0;
    verdicts.call_before_deciding([&](std::uint64_t block) {
        std::lock_guard const lock(mutex);
        last_decided = std::max(last_decided, block);
    });
    auto c = first;
    read_candidates(verdicts, c, 3 * block_size);
    ASSERT_TRUE(falls_asleep(helper)) << "the helper never went to sleep";
    unsigned const woken = verdicts.helpers_woken();
    read_candidates(verdicts, c, block_size);
    ASSERT_TRUE(falls_asleep(helper)) << "the helper never went back to sleep";
    EXPECT_EQ(verdicts.helpers_woken(), woken);
    std::lock_guard const lock(mutex);
    EXPECT_EQ(last_decided, 3u);
}

// The lister comes to a block that a helper is still deciding, while the
// other helpers have decided every block they may claim and sleep: it calls
// on a sleeper at once, rather than asking the system for a new thread, and
// does so just the same after the system has refused one. The schedule is
// forced. The lister's first block is made slow, so that a helper's batch is
// one block; its second starts as many helpers as the blocks ahead allow;
// the walk is likely five blocks long, so that they may claim blocks
// 2 to 4 alone until the lister is past block 3. The helpers are held back
// until the lister has claimed block 1 itself, and the one that claims block 3
// holds it until the lister sleeps, waiting for it.
TEST(Lookahead, CallsOnASleepingHelperBeforeAskingForAThread) {
    using namespace std::chrono_literals;
    struct Case {
        char const* what;
        unsigned refused_ask;  // 0: none
        unsigned started;      // helpers at work when the lister comes to block 3
    };
    constexpr std::uint64_t held_block = 3;
    auto const first = *place(2'000'000'000u);
    pid_t const lister = this_thread_id();
    for (Case const& test : {Case{"with a thread to spare", 0, 3}, Case{"after a refused thread", 3, 2}}) {
        std::atomic<bool> helpers_go{false};
        std::atomic<bool> lister_at_held_block{false};
        std::atomic<unsigned> asked{0};
        std::atomic<int> others_decided{0};
        std::atomic<pid_t> holder{0};
        std::mutex ids_mutex;
        std::vector<pid_t> helper_ids;
        auto const start_thread = [&](std::function<void()> work) -> std::optional<std::thread> {
            if (++asked == test.refused_ask) return std::nullopt;
            return std::thread([&, work = std::move(work)] {
                {
                    std::lock_guard const lock(ids_mutex);
                    helper_ids.push_back(this_thread_id());
                }
                while (!helpers_go) std::this_thread::yield();
                work();
            });
        };
        auto const before_deciding = [&](std::uint64_t block) {
            if (this_thread_id() == lister) {
                if (block == 0) std::this_thread::sleep_for(50ms);
                if (block == 1) helpers_go = true;
                return;
            }
            if (block != held_block) {
                ++others_decided;
                return;
            }
            holder = this_thread_id();
            auto const give_up = std::chrono::steady_clock::now() + 5s;
            while (!(lister_at_held_block && thread_state(lister) == 'S') && std::chrono::steady_clock::now() < give_up) {
                std::this_thread::sleep_for(1ms);
            }
        };
        auto const others_asleep = [&] {
            std::lock_guard const lock(ids_mutex);
            if (helper_ids.size() != test.started || holder == 0 || others_decided != 2) return false;
            return std::ranges::all_of(helper_ids, [&](pid_t id) { return id == holder || thread_state(id) == 'S'; });
        };

        TestHelpers helpers(5, start_thread);
        Lookahead verdicts(first, 4'294'967'295u, kernel, helpers, 5 * block_size);
        verdicts.call_before_deciding(before_deciding);
        auto c = first;
        read_candidates(verdicts, c, 2 * block_size);
        auto const give_up = std::chrono::steady_clock::now() + 10s;
        while (!others_asleep() && std::chrono::steady_clock::now() < give_up) std::this_thread::sleep_for(1ms);
        ASSERT_TRUE(others_asleep()) << test.what << ": the helpers never settled";
        read_candidates(verdicts, c, block_size);
        lister_at_held_block = true;
        (void)verdicts.verdict_on(c);
        EXPECT_EQ(verdicts.helpers_woken(), 1u) << test.what;
        EXPECT_EQ(verdicts.helpers_started(), test.started) << test.what;
        EXPECT_EQ(asked, 3u) << test.what << ": a thread was asked for while a helper slept";
    }
}
#endif

TEST(Lookahead, StartsNoThreadForARunThatOneBlockFinishes) {
    int started = 0;
    auto const start_thread = [&started](std::function<void()> work) {
        ++started;
        return std::thread(std::move(work));
    };
    auto const first = *place(100);
    TestHelpers helpers(8, start_thread);
    Lookahead verdicts(first, 4'294'967'295u, kernel, helpers);
    auto c = first;
    read_candidates(verdicts, c, block_size);
    EXPECT_EQ(started, 0);
}

// The lister is handed whole blocks of text and only copies them, however
// long its first block took: at its second block it starts every helper the
// ring allows at once, and the same where it lists each candidate itself.
// The helpers are held until the count is read, so that none claims the
// blocks ahead while the lister is still starting the others (as a loaded
// machine's schedule may have it), which would leave fewer for the lister to
// start helpers for.
TEST(Lookahead, StartsEveryHelperTheRingAllowsAtItsSecondBlock) {
    struct Case {
        char const* what;
        ListBlock list_block;
    };
    ListBlock const list_nothing = [](Candidate const&, bool const*, std::size_t, char*) -> std::size_t { return 0; };
    auto const first = *place(4'000'000'000u);
    for (Case const& test : {Case{"listed in blocks", list_nothing}, Case{"listed candidate by candidate", nullptr}}) {
        std::atomic<bool> helpers_go{false};
        auto const start_thread = [&helpers_go](std::function<void()> work) -> std::optional<std::thread> {
            return std::thread([&helpers_go, work = std::move(work)] {
                while (!helpers_go) std::this_thread::yield();
                work();
            });
        };
        TestHelpers helpers(5, start_thread);
        Lookahead verdicts(first, 4'294'967'295u, kernel, helpers, ~std::uint64_t{0}, test.list_block);
        // Before the helpers are joined, however the test ends.
        struct LetGo {
            std::atomic<bool>& go;
            ~LetGo() { go = true; }
        } const let_go{helpers_go};
        auto c = first;
        read_candidates(verdicts, c, block_size + 1);
        EXPECT_EQ(verdicts.helpers_started(), 4u) << test.what;
    }
}

}  // namespace
}  // namespace tarvello::verdicts
