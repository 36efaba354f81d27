// The doorbell where helpers and the lister sleep: a ring wakes one sleeper
// that no earlier ring is waking, and says when there is none to wake.
#include "verdicts/internal/doorbell.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>
#if defined(__linux__)
#include "support/thread_state.hpp"
#endif

namespace tarvello::verdicts {
namespace {

TEST(Doorbell, RingingWhenNobodySleepsWakesNobodyAndSaysSo) {
    Doorbell doorbell;
    EXPECT_FALSE(doorbell.ring_one());
    EXPECT_EQ(doorbell.waking(), 0);
    doorbell.ring_all();
    EXPECT_FALSE(doorbell.ring_one());
}

// A sleeper that looks first does not sleep when the condition holds.
TEST(Doorbell, ASleeperWhoseConditionHoldsDoesNotSleep) {
    Doorbell doorbell;
    doorbell.sleep_until([] { return true; });
    EXPECT_FALSE(doorbell.ring_one());
}

#if defined(__linux__)
// Each ring wakes one more of the sleepers, none twice, and says when all
// are on their way; they are counted as waking until they are up.
TEST(Doorbell, EachRingWakesOneMoreSleeperUntilAllAreOnTheirWay) {
    Doorbell doorbell;
    std::atomic<bool> go{false};
    std::atomic<int> up{0};
    std::vector<std::thread> sleepers;
    std::vector<std::atomic<pid_t>> ids(2);
    for (auto& id : ids) {
        sleepers.emplace_back([&] {
            id = testing::this_thread_id();
            doorbell.sleep_until([&] { return go.load(); });
            ++up;
        });
    }
    for (auto const& id : ids) {
        while (id == 0 || testing::thread_state(id) != 'S') std::this_thread::yield();
    }
    go = true;
    EXPECT_TRUE(doorbell.ring_one());
    EXPECT_TRUE(doorbell.ring_one());
    EXPECT_FALSE(doorbell.ring_one()) << "both sleepers are on their way: a third ring has none to wake";
    for (auto& sleeper : sleepers) sleeper.join();
    EXPECT_EQ(up, 2);
    EXPECT_EQ(doorbell.waking(), 0);
    EXPECT_FALSE(doorbell.ring_one());
}
#endif

}  // namespace
}  // namespace tarvello::verdicts
