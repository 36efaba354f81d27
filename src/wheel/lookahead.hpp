// Verdicts decided ahead of the search. A run's candidates follow from its
// first one alone, so helper threads can test blocks of them before the
// pass reaches them; the pass takes the verdicts in order, and computes a
// block itself when no helper has claimed it. The helpers stay a fixed
// number of blocks ahead, and wait, using no processor time, while the pass
// waits.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "wheel.hpp"

namespace tarvello::wheel {

// Candidates per block: a block near 2^32 takes a helper about 0.1 ms.
inline constexpr std::size_t block_size = 2048;

// How a helper thread is started: the caller may want it to take no
// signals, say.
using StartThread = std::function<std::thread(std::function<void()>)>;

class Lookahead {
public:
    // The verdicts on the walk from first up to last, decided on threads
    // threads in all, the caller's own included: with 1, no thread is
    // started. Helpers start only when the pass reaches a second block.
    Lookahead(Candidate const& first, std::uint32_t last, unsigned threads, StartThread start_thread);
    ~Lookahead();

    Lookahead(Lookahead const&) = delete;
    Lookahead& operator=(Lookahead const&) = delete;

    // The verdict on c, a candidate of the walk not above last; the pass
    // asks for them in order.
    bool test(Candidate const& c) {
        // Unsigned: a candidate below the block's start is far above its end.
        std::uint32_t at = c.prmplc - block_start_;
        if (at >= block_size) [[unlikely]] {
            take((c.prmplc - first_.prmplc) / block_size);
            at = c.prmplc - block_start_;
        }
        return verdicts_[at];
    }

private:
    // A byte a verdict, which the pass reads with one load.
    using Verdicts = std::array<bool, block_size>;

    // A block's verdicts, and the room to decide them in: about 42 KiB, of
    // which deciding a block touches 26. The room belongs to whoever holds
    // the verdicts, so it lives with them rather than on every thread's
    // stack: the memory grows with the blocks ahead, not with the threads.
    struct Slot {
        Verdicts verdicts;
        std::array<std::uint32_t, block_size> candidate;
        Workspace room;
    };

    // A place to wait until a condition on the atomics below holds. Ringing
    // it costs nothing while nobody waits; a waiter counts itself in, under
    // the mutex, before it looks at the condition, and the ringer looks at
    // the count after its change, so one of them sees the other (both are
    // sequentially consistent) and no wake-up is lost.
    class Doorbell {
    public:
        template <class Condition>
        void wait_until(Condition condition) {
            // Most waits are short: a while of yielding before sleeping
            // spares both sides a system call.
            for (int i = 0; i < spins_before_sleeping; ++i) {
                if (condition()) return;
                std::this_thread::yield();
            }
            std::unique_lock lock(mutex_);
            ++waiting_;
            changed_.wait(lock, condition);
            --waiting_;
        }
        void ring() {
            if (waiting_ == 0) return;
            { std::lock_guard const lock(mutex_); }
            changed_.notify_all();
        }

    private:
        static constexpr int spins_before_sleeping = 64;
        std::mutex mutex_;
        std::condition_variable changed_;
        std::atomic<int> waiting_{0};
    };

    // What the pass and the helpers share, and all that they share. Block k
    // lives in slot k % slot_count. A block's slot (its verdicts and its
    // room) belongs to the thread that claimed it (moved next_block from k
    // to k + 1) until that thread sets the slot's ready to k + 1; then to
    // the pass, until the pass moves to a later block. A thread claims
    // block k only while k < pass_block + slot_count, so no slot is written
    // while the pass reads it.
    struct Handover {
        std::atomic<std::uint64_t> next_block{0};  // the first block nobody has claimed
        std::atomic<std::uint64_t> pass_block{0};  // the block the pass reads; all ones to stop
        std::size_t slot_count;
        std::unique_ptr<std::atomic<std::uint64_t>[]> ready;  // per slot: 1 + the block it holds
        std::unique_ptr<Slot[]> slots;
        Doorbell block_ready;  // the pass waits here
        Doorbell room_ahead;   // helpers wait here
    };

    void take(std::uint64_t block);
    // Decides the first block nobody has claimed, if it has room ahead of
    // block; false when there is none to decide.
    bool decide_ahead(std::uint64_t block);
    void start_helpers();
    void help();
    void decide(std::uint64_t block, Slot& slot) const;

    Candidate const first_;
    std::uint64_t const length_;   // candidates in the walk
    std::uint64_t const blocks_;
    std::uint32_t const last_;
    unsigned const threads_;
    StartThread const start_thread_;
    // The position of the first candidate of the block that verdicts_
    // holds; at first a block's length before the walk, so that the first
    // test takes block 0.
    std::uint32_t block_start_;
    bool const* verdicts_ = nullptr;
    Handover handover_;
    std::vector<std::thread> helpers_;
};

}  // namespace tarvello::wheel
