// Verdicts decided ahead for a counted walk: the helpers decide no further
// than a batch past the walk's likely end.
#include "verdicts/threaded_verdicts.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "support/recording_services.hpp"
#include "wheel/prime_density.hpp"

namespace tarvello::verdicts {
namespace {

// The furthest block decided, as its first candidate's place: every block
// past the first is listed where it is decided.
std::atomic<std::uint32_t> furthest_listed{0};

std::size_t note_the_block(wheel::Candidate const& start, bool const*, std::size_t, char*) {
    std::uint32_t seen = furthest_listed;
    while (start.position > seen && !furthest_listed.compare_exchange_weak(seen, start.position)) {
    }
    return 0;
}

// 2,000 primes near 4 x 10^9 lie within a few blocks; the lister takes
// those and then waits, as a run that has listed its count does before it
// ends, while helpers that knew no likely end would go on a ring ahead (32
// blocks on 8 threads; a batch is at most half a ring).
TEST(ThreadedVerdicts, ACountedWalkIsDecidedNoFurtherThanABatchPastItsLikelyEnd) {
    auto const first = *wheel::place(4'000'000'000u);
    std::uint64_t const likely_blocks =
        (wheel::likely_walk_for_primes(first, 2000) + ThreadedVerdicts::block_size - 1) / ThreadedVerdicts::block_size;
    std::uint64_t const ring = 32;
    testing::RecordingServices helpers;
    helpers.run_threads = 8;
    furthest_listed = 0;
    {
        ThreadedVerdicts verdicts(Walk{first, 4'294'967'295u, 2000, helpers.kernel, note_the_block}, helpers);
        ASSERT_TRUE(verdicts.has_memory());
        (void)verdicts.verdict_on(first);
        for (std::uint64_t block = 1; block < likely_blocks; ++block) (void)verdicts.take_listed_block(block);
        // Until the helpers have gone quiet for a while.
        std::uint32_t before = 0;
        for (int look = 0; look < 100 && (look < 5 || furthest_listed != before); ++look) {
            before = furthest_listed;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    std::uint64_t const furthest_block = (furthest_listed - first.position) / ThreadedVerdicts::block_size;
    EXPECT_GE(helpers.helpers_asked, 1u);
    EXPECT_GE(furthest_block + 1, likely_blocks);
    EXPECT_LE(furthest_block, likely_blocks + ring / 2) << "likely end at block " << likely_blocks;
}

}  // namespace
}  // namespace tarvello::verdicts
