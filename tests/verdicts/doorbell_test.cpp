// The doorbell where helpers and the pass sleep: a ring wakes one sleeper
// that no earlier ring is waking, and says when there is none to wake.
#include "verdicts/doorbell.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>
#if defined(__linux__)
#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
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
// Whether a thread of this process is asleep, as the kernel reports it.
bool asleep(pid_t thread) {
    std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
    std::string const text{std::istreambuf_iterator<char>(stat), std::istreambuf_iterator<char>()};
    std::size_t const name_end = text.rfind(')');
    return name_end != std::string::npos && name_end + 2 < text.size() && text[name_end + 2] == 'S';
}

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
            id = static_cast<pid_t>(syscall(SYS_gettid));
            doorbell.sleep_until([&] { return go.load(); });
            ++up;
        });
    }
    for (auto const& id : ids) {
        while (id == 0 || !asleep(id)) std::this_thread::yield();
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
