// Where a helper begins: off its starter's processor, and from then on
// wherever its starter may run.
#include "platform/posix/placement.hpp"

#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <optional>
#include <thread>

#include "support/emulation.hpp"

namespace tarvello::platform {
namespace {

// The calling thread's affinity, and its own again when this ends.
class HeldAffinity {
public:
    HeldAffinity() { sched_getaffinity(0, sizeof whole_, &whole_); }
    ~HeldAffinity() { sched_setaffinity(0, sizeof whole_, &whole_); }
    HeldAffinity(HeldAffinity const&) = delete;
    HeldAffinity& operator=(HeldAffinity const&) = delete;
    cpu_set_t const& whole() const { return whole_; }

private:
    cpu_set_t whole_;
};

// The first two processors of a set.
cpu_set_t first_two_of(cpu_set_t const& set) {
    cpu_set_t two;
    CPU_ZERO(&two);
    for (int cpu = 0; cpu < CPU_SETSIZE && CPU_COUNT(&two) < 2; ++cpu) {
        if (CPU_ISSET(cpu, &set)) CPU_SET(cpu, &two);
    }
    return two;
}

cpu_set_t affinity_of_this_thread() {
    cpu_set_t set;
    CPU_ZERO(&set);
    sched_getaffinity(0, sizeof set, &set);
    return set;
}

// The starter is held to two processors, so that a helper that begins off
// its processor begins on the other one. Left to itself, the system here
// begins about a third of new threads on their starter's processor.
TEST(Placement, AHelperBeginsOffItsStartersProcessorThenRunsWhereverItsStarterMay) {
    HeldAffinity const held;
    if (CPU_COUNT(&held.whole()) < 2) GTEST_SKIP() << "one processor to run on";
    cpu_set_t const two = first_two_of(held.whole());
    ASSERT_EQ(sched_setaffinity(0, sizeof two, &two), 0);
    int starts_seen = 0;  // starts during which the starter stayed put
    for (int start = 0; start < 20; ++start) {
        int const starter_before = sched_getcpu();
        std::atomic<int> began{-1};
        cpu_set_t helper_affinity;
        std::optional<std::thread> helper = start_placed_thread([&] {
            began = sched_getcpu();
            helper_affinity = affinity_of_this_thread();
        });
        int const starter_after = sched_getcpu();
        ASSERT_TRUE(helper);
        helper->join();
        EXPECT_TRUE(CPU_EQUAL(&helper_affinity, &two)) << "start " << start << ": the helper kept a narrower affinity";
        // An emulator starts threads of its own for the program's, and
        // gives them the affinity only once they run.
        if (testing::emulated() || starter_before != starter_after) continue;
        ++starts_seen;
        EXPECT_NE(began, starter_before) << "start " << start << ": the helper began on its starter's processor";
    }
    if (!testing::emulated()) {
        EXPECT_GT(starts_seen, 0);
    }
    cpu_set_t plain_affinity;
    std::thread([&] { plain_affinity = affinity_of_this_thread(); }).join();
    EXPECT_TRUE(CPU_EQUAL(&plain_affinity, &two)) << "a thread started afterwards is still kept off a processor";
}

}  // namespace
}  // namespace tarvello::platform
