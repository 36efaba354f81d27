// A place for threads to sleep until a condition on shared atomics holds.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace tarvello::verdicts {

// Ringing costs one atomic load while nobody sleeps. A sleeper counts
// itself in, under the mutex, before it looks at the condition; a ringer
// changes the atomics the condition reads, then looks at the count. Both
// are sequentially consistent, so one of them sees the other: either the
// sleeper sees the change and does not sleep, or the ringer sees the
// sleeper and wakes it. The ringer notifies under the mutex, which every
// counted sleeper has given up only by sleeping, so none is between its
// look and its sleep then. No wake-up is lost.
class Doorbell {
public:
    // Sleeps until condition() holds, looking first. A sleeper uses no
    // processor time.
    template <class Condition>
    void sleep_until(Condition condition) {
        if (condition()) return;
        std::unique_lock lock(mutex_);
        ++sleeping_;
        while (!condition()) {
            changed_.wait(lock);
            // Up, whether or not it was this sleeper that was rung for:
            // either way one fewer is on its way.
            if (waking_ > 0) --waking_;
        }
        --sleeping_;
    }

    // The same after yielding the processor a few times, for a wait that is
    // usually over before a sleep and a wake-up would be.
    template <class Condition>
    void yield_then_sleep_until(Condition condition) {
        for (int i = 0; i < yields_before_sleeping; ++i) {
            if (condition()) return;
            std::this_thread::yield();
        }
        sleep_until(condition);
    }

    // Wakes one sleeper that no earlier ring is waking; false when there
    // is none.
    bool ring_one() {
        if (sleeping_ == 0) return false;
        std::lock_guard const lock(mutex_);
        if (waking_ >= sleeping_) return false;
        ++waking_;
        changed_.notify_one();
        return true;
    }

    void ring_all() {
        if (sleeping_ == 0) return;
        std::lock_guard const lock(mutex_);
        changed_.notify_all();
    }

    // Sleepers rung for that are not up yet: at most the sleepers.
    int waking() const { return waking_; }

private:
    static constexpr int yields_before_sleeping = 64;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::atomic<int> sleeping_{0};  // written under the mutex
    std::atomic<int> waking_{0};    // written under the mutex
};

}  // namespace tarvello::verdicts
