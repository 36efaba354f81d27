// When the lister calls one more helper, and how many it starts.
#include "verdicts/internal/helper_policy.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace tarvello::verdicts {
namespace {

// With no helper on its way, every block that the lister finds undecided
// calls one more; with one on its way, only every fourth, as a thread may
// take milliseconds to get a processor, and a few blocks' wait is no reason
// to start another.
TEST(HelperPolicy, AHelperOnItsWayHoldsBackOnlyAFewCalls) {
    HelperPolicy policy(16);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(policy.call_one_more(false)) << "call " << i << " with none on its way";
    std::vector<bool> calls;
    for (int i = 0; i < 8; ++i) calls.push_back(policy.call_one_more(true));
    EXPECT_EQ(calls, (std::vector<bool>{false, false, false, true, false, false, false, true}));
    // A call made starts the count again.
    EXPECT_TRUE(policy.call_one_more(false));
    EXPECT_FALSE(policy.call_one_more(true));
}

// The lister only copies the blocks' text: it starts as many helpers as it
// may, whatever its first block took.
TEST(HelperPolicy, EveryHelperIsStarted) {
    HelperPolicy policy(16);
    auto const began = HelperPolicy::Clock::now();
    policy.first_block_decided(began, began + std::chrono::microseconds(10));
    EXPECT_EQ(policy.helpers_to_start(14), 14u);
    EXPECT_GE(policy.batch(), 1u);
    EXPECT_LE(policy.batch(), 8u);
}

}  // namespace
}  // namespace tarvello::verdicts
